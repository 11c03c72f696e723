/*
 * Turns the whole-sphere field into a labelled power pattern, and that pattern into an antenna
 * temperature, a system temperature and a G/T. The costly step, summing the far field direction by
 * direction, is done once in noisePattern. The later steps read only its result, so one pattern
 * serves many elevations, skies and receive chains.
 */
#include "design/radiation/sphere_noise.h"

#include <cmath>
#include <cstdint>

#include "design/units.h"
#include "workers/table_workers.h"

namespace ringfocus {

// The order of the tests matters: main-rim spillover is ruled out first, so what remains from 90
// deg on is rest. Forward of that, the parts are added as complex fields before their gains are
// compared, so the feed and the subreflector's shadow of it may cancel. A tie goes to the main
// beam.
NoiseRegion noiseRegionOf(const WholeSphere& s, const FieldParts& p,
                          double thetaDeg) {
  const double phi = 0.25 * kPiDouble;
  if (inMainSpillover(s, p, thetaDeg, phi)) return NoiseRegion::pastMainRim;
  if (thetaDeg >= 90.0) return NoiseRegion::rest;
  const RingFarField spill{p.feed.e + p.sub.e, p.feed.h + p.sub.h};
  const RingFarField reflected{p.main.e + p.hub.e, p.main.h + p.hub.h};
  return gainOf(spill, phi).total > gainOf(reflected, phi).total
             ? NoiseRegion::pastSubreflector
             : NoiseRegion::mainBeam;
}

NoisePattern noisePattern(const WholeSphere& s, int threads, int subdivide,
                          const PoPoll& poll) {
  const std::vector<double> coarse = cutAngles(s, false);
  std::vector<double> angles;
  const int parts = std::max(1, subdivide);
  for (std::size_t i = 0; i + 1 < coarse.size(); ++i)
    for (int j = 0; j < parts; ++j)
      angles.push_back(coarse[i] + (coarse[i + 1] - coarse[i]) * j / parts);
  // The loop stops short of each interval's end, so the last angle is added here: steps 0, 0.25 in
  // two parts give 0, 0.125, 0.25.
  angles.push_back(coarse.back());
  const std::size_t n = angles.size();
  NoisePattern out;
  out.cuts.thetaDeg = angles;
  out.cuts.eGain.resize(n);
  out.cuts.hGain.resize(n);
  out.regions.resize(n);
  // Each angle writes only its own slots, so the threads change nothing.
  const std::int64_t blocks = (static_cast<std::int64_t>(n) + 7) / 8;
  runBlocks(
      std::max(1, std::min<int>(threads, static_cast<int>(blocks))), blocks,
      [&](std::int64_t block, std::size_t) {
        for (std::size_t i = block * 8; i < std::min(n, block * 8 + 8ul); ++i) {
          const FieldParts p = fieldPartsToward(s, angles[i] * kDegreeDouble);
          const RingFarField f = p.total();
          out.cuts.eGain[i] = gainOf(f, 0.0).total;
          out.cuts.hGain[i] = gainOf(f, 0.5 * kPiDouble).total;
          out.regions[i] = noiseRegionOf(s, p, angles[i]);
        }
      },
      [&](std::int64_t, std::size_t) {
        if (poll) poll();
      });
  out.boresightGain = out.cuts.eGain.front();
  // (1 / 4 pi) of the pattern over the sphere, by the trapezoidal rule
  // the temperature's integral uses.
  double sum = 0;
  // Each angle weighs half the gap between its neighbours, and an end angle half its single gap.
  // The mean of the two planes stands for the azimuth average, so a gain of 1 everywhere sums to
  // about 2 and radiates about 1.
  for (std::size_t i = 0; i < n; ++i) {
    const double lo = angles[i > 0 ? i - 1 : i] * kDegreeDouble;
    const double hi = angles[i + 1 < n ? i + 1 : i] * kDegreeDouble;
    sum += 0.5 * (hi - lo) * std::sin(angles[i] * kDegreeDouble) * 0.5 *
           (out.cuts.eGain[i] + out.cuts.hGain[i]);
  }
  out.radiated = 0.5 * sum;
  out.absorbedInHub = s.absorbedInHub;
  return out;
}

SphereTemperature sphereTemperature(const NoisePattern& pattern,
                                    double elevationDeg, EPlane ePlane,
                                    const NoiseWorld& world, double physicalK,
                                    int skyArcPoints) {
  SphereTemperature t;
  t.radiated = antennaTemperature(pattern.cuts, pattern.regions, elevationDeg,
                                  ePlane, world, skyArcPoints);
  // The share is taken of the power the pattern accounts for, not of a nominal watt: 0.90 radiated
  // and 0.10 absorbed give 0.1, or 29 K at 290 K. An empty pattern gives 0 instead of dividing by
  // zero.
  const double fed = pattern.radiated + pattern.absorbedInHub;
  const double absorbed = fed > 0 ? pattern.absorbedInHub / fed : 0.0;
  t.radiatedShare = 1.0 - absorbed;
  t.absorberK = absorbed * physicalK;
  t.kelvin = withAbsorber(t.radiated.kelvin, absorbed, physicalK);
  for (std::size_t r = 0; r < kNoiseRegions; ++r)
    t.regionK[r] = t.radiatedShare *
                   (t.radiated.regions[r].skyK + t.radiated.regions[r].groundK);
  return t;
}

NoiseBudget noiseBudget(const NoisePattern& pattern, double elevationDeg,
                        EPlane ePlane, const NoiseWorld& world,
                        const ReceiveChain& chain, double gainDb) {
  NoiseBudget b;
  b.elevationDeg = elevationDeg;
  b.antenna =
      sphereTemperature(pattern, elevationDeg, ePlane, world, chain.physicalK);
  b.systemK = systemTemperature(b.antenna.kelvin, chain);
  b.gOverTDb = gOverTDb(gainDb, b.systemK, chain);
  return b;
}

}  // namespace ringfocus
