// Mapping feed angles onto aperture radii by ray tracing.
#pragma once

#include "dialog/dialog.h"

namespace ringfocus {

// Writes the heading " Aperture distribution calculations" (after an empty
// line) to the report and then the console, builds state.apertureMap from
// the solved geometry and fills apertureRadius (201 radii from 0 to D/2),
// apertureFeedAngle and spreadFactor (normalised to a largest value of 1).
// Asks nothing.
void mapAperture(Dialog& dialog);

}  // namespace ringfocus
