// The aperture grid of a solved design: feed angle and ray-tube factor at
// 201 radii from the axis to the rim, by ray tracing.
#pragma once

#include "design/design_state.h"

namespace ringfocus {

// Builds state.apertureMap from the solved geometry and fills
// apertureRadius (201 radii from 0 to D/2), apertureFeedAngle and
// spreadFactor (normalised to a largest value of 1).
void mapApertureGrid(DesignState& state);

}  // namespace ringfocus
