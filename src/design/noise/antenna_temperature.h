// The antenna temperature of a body-of-revolution pattern with its beam at
// an elevation: the pattern's gain weighting the brightness of the sky and
// the ground over the whole sphere, normalised by the pattern's own
// full-sphere integral.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "design/noise/sky.h"

namespace ringfocus {

// The power pattern of a body of revolution fed in one linear polarisation,
// G(theta, phi) = A(theta) + B(theta) cos 2 phi with A = (E + H) / 2 and
// B = (E - H) / 2, phi from the E-plane, given by its two principal cuts.
struct PowerCuts {
  std::vector<double> thetaDeg;  // from the beam axis, rising 0 to 180
  std::vector<double> eGain;     // linear power, any common scale
  std::vector<double> hGain;
};

// Which way the feed's E-plane lies when the beam is raised: in the
// vertical plane through the beam axis, or across it.
enum class EPlane { vertical, horizontal };

// Where a part of the pattern's power goes, as the caller labels its
// angles.
enum class NoiseRegion {
  mainBeam,          // the main beam and its near sidelobes, on the sky
  pastSubreflector,  // the feed's spill past the subreflector's edge
  pastMainRim,       // the subreflector's spill past the main reflector's rim
  rest,
};
inline constexpr std::size_t kNoiseRegions = 4;

// What the sphere sends the antenna.
struct NoiseWorld {
  Sky sky = Sky::layer(*zenithOpacity(kDefaultZenithSkyK));
  double groundK = kDefaultGroundK;  // flat, emissivity 1, below the horizon
};

// The share of the antenna temperature from one region.
struct RegionTemperature {
  double skyK = 0;     // what the region's power sees of the sky
  double groundK = 0;  // and of the ground
  double power = 0;    // the region's fraction of the pattern's power
};

struct AntennaTemperature {
  double kelvin = 0;  // the whole, skyK + groundK
  double skyK = 0;
  double groundK = 0;
  std::array<RegionTemperature, kNoiseRegions> regions{};
};

// Gauss points of each azimuth arc on the sky; the ground's arcs are exact.
inline constexpr int kSkyArcPoints = 48;
inline constexpr int kMostSkyArcPoints = 4096;

// The antenna temperature with the beam axis at elevationDeg (-90 to 90).
// `regionOf` labels each angle of the cuts (empty: all the main beam).
// The theta integral is the trapezoidal rule on the cuts' angles, with the
// weight sin theta; over azimuth, the ground's arc is integrated exactly and
// the sky's by Gauss-Legendre, graded toward the horizon. Gains must be
// finite and not negative, with some power, the angles rising within 0 to
// 180 degrees and skyArcPoints from 1 to kMostSkyArcPoints; otherwise the
// result is NaN.
AntennaTemperature antennaTemperature(const PowerCuts& pattern,
                                      std::span<const NoiseRegion> regionOf,
                                      double elevationDeg, EPlane ePlane,
                                      const NoiseWorld& world,
                                      int skyArcPoints = kSkyArcPoints);

}  // namespace ringfocus
