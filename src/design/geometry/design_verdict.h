// One verdict per solved design: the ray trace through the solved surfaces,
// the subreflector profile against the exact ellipse, the design check and
// any warning already printed for it. A design is sound only when every
// ray leaves parallel to the axis over one path length and fills the main
// reflector from the subreflector's shadow to the rim.
#pragma once

#include <span>

#include "design/geometry/design_check.h"
#include "design/geometry/path_check.h"
#include "design/geometry/profile_accuracy.h"
#include "design/geometry/solved_geometry.h"

namespace ringfocus {

// The limits of a sound design. Lengths are fractions of the main diameter
// D; the wavelength limits are 1/divisor of the shortest wavelength the
// design is used at.
inline constexpr double kSpreadLimitOfD = 1e-4;  // path-length spread
inline constexpr int kSpreadWavelengthDivisor = 50;
inline constexpr double kExitAngleLimitDeg = 0.01;  // exit ray from the axis
inline constexpr double kLandingLimitOfD = 1e-3;    // landing radii
inline constexpr double kProfileLimitOfD = 1e-4;    // profile height error
inline constexpr int kProfileWavelengthDivisor = 50;

struct DesignVerdict {
  bool complete = false;         // every traced ray met both reflectors
  double spread = 0;             // path-length spread, in the design's unit
  double spreadLimit = 0;        // kSpreadLimitOfD D
  double spreadWavelengths = 0;  // at the shortest wavelength given
  double exitDeg = 0;            // largest exit-ray angle from the axis
  bool landsRight = false;       // the rays fill Ds/2 to D/2
  ProfileAccuracy profile;
  double profileError = 0, profileWavelengths = 0;  // the larger error
  bool profileRight = false;  // within the profile limits, no fold inside
  DesignFault fault = DesignFault::kNone;  // the design check
  bool warned = false;                     // a warning was printed

  bool spreadRight() const {
    return spread <= spreadLimit &&
           spreadWavelengths <= 1.0 / kSpreadWavelengthDivisor;
  }
  bool sound() const {
    return complete && spreadRight() && exitDeg <= kExitAngleLimitDeg &&
           landsRight && profileRight && fault == DesignFault::kNone && !warned;
  }
};

// The verdict on a solved design (`geometry` after computeDimensions and the
// subreflector profile) whose rays `check` traced; `axisOffsetFound` is
// what the axis-offset search returned; `wavelengths` in the design's unit
// (none: the wavelength limits are not applied); `warned` when a warning
// was already printed for it; the spline sampled as profileAccuracy does
// (a study of many designs judges the knots alone).
DesignVerdict designVerdict(
    const SolvedGeometry& geometry, const PathCheck& check,
    bool axisOffsetFound, std::span<const double> wavelengths, bool warned,
    int profileSamplesPerInterval = kProfileSamplesPerInterval);

}  // namespace ringfocus
