// What the antenna hears of the sky and the ground: the whole sphere's
// power pattern in its two principal planes, each direction labelled by the
// part of the antenna whose field reaches it, weighted by the brightness
// around the beam; and the receive chain's G/T.
#pragma once

#include <array>
#include <vector>

#include "design/noise/antenna_temperature.h"
#include "design/noise/system_noise.h"
#include "design/radiation/radiation.h"

namespace ringfocus {

// The E- and H-plane power (co- and cross-polar together, gain against the
// feed's watt) from 0 to 180 deg on cutAngles' steps, each divided into
// `subdivide` equal parts, with the region each angle's field comes from.
// The temperature's trapezoidal rule misses 1.3 % of the typical design's
// beam on the cut's own steps, and 0.1 % on half of them.
inline constexpr int kNoiseSubdivision = 2;
struct NoisePattern {
  PowerCuts cuts;
  std::vector<NoiseRegion> regions;
  double boresightGain = 0;  // linear, toward theta = 0
  double radiated = 0;       // the cuts' integral: watts of the feed's one
  double absorbedInHub = 0;  // what an absorbing hub takes of it
};
// `poll` runs on the calling thread after each block of 8 directions.
NoisePattern noisePattern(const WholeSphere& sphere, int threads = 1,
                          int subdivide = kNoiseSubdivision,
                          const PoPoll& poll = {});

// Where the field toward theta (deg) comes from, by its strongest part at
// phi = 45 deg, where the power is its mean over azimuth: the region of
// main-reflector spillover as sphereCut marks it; forward of 90 deg the
// feed's spill past the subreflector where the feed's and the
// subreflector's fields together outweigh the main reflector's and the
// hub's, else the main reflector's beam and sidelobes; the rest behind.
NoiseRegion noiseRegionOf(const WholeSphere& sphere, const FieldParts& parts,
                          double thetaDeg);

// The antenna temperature at the feed's port with the beam at
// elevationDeg: the radiated pattern's temperature, normalised by its own
// integral, and an absorbing hub's share of the feed's power at its
// physical temperature (an absorber emits as it absorbs).
struct SphereTemperature {
  double kelvin = 0;
  AntennaTemperature radiated;  // of the radiated pattern alone
  double radiatedShare = 1;     // of the feed's power that is radiated
  double absorberK = 0;         // the hub's share, f T_p
  // What each region adds to kelvin (the regions' sky and ground, times
  // radiatedShare).
  std::array<double, kNoiseRegions> regionK{};
};
SphereTemperature sphereTemperature(const NoisePattern& pattern,
                                    double elevationDeg, EPlane ePlane,
                                    const NoiseWorld& world,
                                    double physicalK = kDefaultPhysicalK,
                                    int skyArcPoints = kSkyArcPoints);

// One elevation's budget at the LNA's input.
struct NoiseBudget {
  double elevationDeg = 0;
  SphereTemperature antenna;
  double systemK = 0;
  double gOverTDb = 0;
};
// G is gainDb at the feed's port; the hub's absorber and the feed network
// share the chain's physical temperature.
NoiseBudget noiseBudget(const NoisePattern& pattern, double elevationDeg,
                        EPlane ePlane, const NoiseWorld& world,
                        const ReceiveChain& chain, double gainDb);

}  // namespace ringfocus
