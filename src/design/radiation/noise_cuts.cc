/*
 * Turns two plane cuts of the sphere from dBi into power ratios and gives each angle one region
 * shared by both.
 */
#include "design/radiation/noise_cuts.h"

#include <cmath>

namespace ringfocus {

NoiseCuts noiseCutsOf(const WholeSphere& s, int threads) {
  const std::vector<double> angles = cutAngles(s, false);
  // At 0 degrees gainOf keeps only the e harmonic, at 90 only h, hence the E-plane first.
  const double planes[] = {0.0, 90.0};
  const std::vector<SphereCut> cuts = sphereCuts(s, planes, angles, threads);
  NoiseCuts out;
  out.cuts.thetaDeg = angles;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    out.cuts.eGain.push_back(std::pow(10.0, cuts[0].totalDbi[i] / 10.0));
    out.cuts.hGain.push_back(std::pow(10.0, cuts[1].totalDbi[i] / 10.0));
    NoiseRegion region = NoiseRegion::rest;
    // Tested first, so that spillover in either plane outranks the angle limits below.
    if (cuts[0].spillover[i] || cuts[1].spillover[i])
      region = NoiseRegion::pastMainRim;
    else if (angles[i] <= s.subEdgeFromFeedDeg)
      region = NoiseRegion::mainBeam;
    else if (angles[i] <= s.mainRimFromFeedDeg)
      region = NoiseRegion::pastSubreflector;
    out.regions.push_back(region);
  }
  return out;
}

}  // namespace ringfocus
