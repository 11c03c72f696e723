#include "view/design_verdict.h"

#include <algorithm>
#include <cmath>

#include "view/design_units.h"

namespace ringfocus::view {

DesignVerdict designVerdict(const DesignView& v) {
  DesignVerdict out;
  const PathCheck& c = v.rebuilt.check;
  const DesignState& s = *v.rebuilt.state;
  const double D = s.mainDiameter;
  out.complete = c.complete;
  out.spread = c.spread();
  out.spreadLimit = 1e-4 * D;
  out.exitDeg = c.largestExitAngle / kDegree;
  out.landsRight =
      std::fabs(c.innermostRadius - s.subDiameter / 2.0) <= 1e-3 * D &&
      std::fabs(c.outermostRadius - D / 2) <= 1e-3 * D;
  out.profile = profileAccuracy(s);
  out.profileError = std::max(out.profile.knotError, out.profile.splineError);
  for (const Wavelength& w : designWavelengths(*v.design)) {
    out.spreadWavelengths =
        std::max(out.spreadWavelengths, out.spread / w.length);
    out.profileWavelengths =
        std::max(out.profileWavelengths, out.profileError / w.length);
  }
  out.profileRight = out.profileError <= 1e-4 * D &&
                     out.profileWavelengths <= 0.02 &&
                     !(out.profile.fold && out.profile.fold->insideRim);
  out.fault = checkDesign(s, v.rebuilt.axisOffsetFound);
  out.warned = v.design->warning.has_value();
  return out;
}

}  // namespace ringfocus::view
