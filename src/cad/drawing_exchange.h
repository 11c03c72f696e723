// The two generating curves and the feed's phase centre as a DXF drawing
// (release 12, ASCII): x the distance from the axis, y the height in the
// frame of the solids, in the design's unit. Each curve is a polyline of
// points on the exact profile with a chordal tolerance, on its own layer
// (MAIN, SUB); the feed is a POINT on layer FEED, the axis a LINE on AXIS.
#pragma once

#include <string>
#include <string_view>

#include "cad/reflector_profiles.h"

namespace ringfocus {

// `unit` is "m", "mm", "in" or "ft" (the drawing's $INSUNITS); `title` a
// comment line at the top.
std::string dxfText(const CadModel& model, double tolerance,
                    std::string_view unit, std::string_view title);

}  // namespace ringfocus
