/*
 * Turns a solved geometry and its traced rays into the figures and flags that
 * DesignVerdict::sound() combines, with lengths in the design's unit.
 */
#include "design/geometry/design_verdict.h"

#include <algorithm>
#include <cmath>

#include "design/units.h"

namespace ringfocus {

DesignVerdict designVerdict(const SolvedGeometry& s, const PathCheck& c,
                            bool axisOffsetFound,
                            std::span<const double> wavelengths, bool warned,
                            int profileSamplesPerInterval) {
  DesignVerdict out;
  const double D = s.mainDiameter;
  out.complete = c.complete;
  out.spread = c.spread();
  out.spreadLimit = kSpreadLimitOfD * D;
  out.exitDeg = c.largestExitAngle / kDegree;
  // Both ends must fit: the innermost ray at Ds/2 and the outermost at D/2. For D = 20 each may be
  // off by 0.02.
  out.landsRight = std::fabs(c.innermostRadius - s.subDiameter / 2.0) <=
                       kLandingLimitOfD * D &&
                   std::fabs(c.outermostRadius - D / 2) <= kLandingLimitOfD * D;
  out.profile = profileAccuracy(s, profileSamplesPerInterval);
  out.profileError = std::max(out.profile.knotError, out.profile.splineError);
  // The largest ratio belongs to the shortest wavelength. Without wavelengths both ratios stay 0
  // and pass their limits.
  for (const double length : wavelengths) {
    out.spreadWavelengths =
        std::max(out.spreadWavelengths, out.spread / length);
    out.profileWavelengths =
        std::max(out.profileWavelengths, out.profileError / length);
  }
  // A fold outside the rim does not count against the profile.
  out.profileRight =
      out.profileError <= kProfileLimitOfD * D &&
      out.profileWavelengths <= 1.0 / kProfileWavelengthDivisor &&
      !(out.profile.fold && out.profile.fold->insideRim);
  out.fault = checkDesign(s, axisOffsetFound);
  out.warned = warned;
  return out;
}

}  // namespace ringfocus
