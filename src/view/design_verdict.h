// One verdict per design, from everything the viewer knows of it: the ray
// trace through the solved surfaces, the subreflector profile against the
// exact ellipse, the program's own design check on the design solved again
// and the warning the report printed. The page and the JSON both state it.
#pragma once

#include "design/geometry/design_check.h"
#include "view/design_view.h"
#include "view/profile_accuracy.h"

namespace ringfocus::view {

struct DesignVerdict {
  bool complete = false;         // every traced ray met both reflectors
  double spread = 0;             // path-length spread, in the design's unit
  double spreadWavelengths = 0;  // at the worst frequency of the report
  double exitDeg = 0;            // largest exit-ray angle from the axis
  bool landsRight = false;       // the rays fill Ds/2 to D/2 within 10^-3 D
  ProfileAccuracy profile;
  double profileError = 0, profileWavelengths = 0;  // the larger error
  bool profileRight = false;  // within 10^-4 D and lambda/50, no fold inside
  DesignFault fault = DesignFault::kNone;  // the program's check, solved again
  bool warned = false;                     // the report printed a warning

  bool sound() const {
    return complete && spread <= spreadLimit && exitDeg <= 0.01 && landsRight &&
           spreadWavelengths <= 0.02 && profileRight &&
           fault == DesignFault::kNone && !warned;
  }
  double spreadLimit = 0;  // 10^-4 D
};

// For a view whose rebuilt design is drawable.
DesignVerdict designVerdict(const DesignView& view);

}  // namespace ringfocus::view
