// The figures drawn from the report's tables and feeds: the machining
// profile, each feed's aperture illumination, each pattern table and the
// loss sweep.
#pragma once

#include <optional>
#include <string>

#include "view/figure.h"
#include "view/pattern_lobes.h"
#include "view/report_names.h"
#include "view/solved_design.h"

namespace ringfocus::view {

// Depth against diameter, the rim marked at the subreflector diameter
// `rim` (as printed) and the rows beyond it drawn as extrapolated.
Figure machiningFigure(int designNumber, const MachiningTable& table,
                       const Number& rim, const std::string& unit);

// Relative aperture level in dB against radius for a feed, from the
// library's feed model on the solved design; nullopt without the feed's
// beamwidth or level.
std::optional<Figure> illuminationFigure(int designNumber, int feedNumber,
                                         const Feed& feed,
                                         const SolvedDesign& design);

// A pattern table's rows as the report prints them, with the half-power
// points, first nulls and first sidelobes computed from the design marked
// on the sides the table covers; `patternNumber` counts the design's
// tables.
Figure patternFigure(int designNumber, int feedNumber, int patternNumber,
                     const Feed& feed, const PatternTable& table,
                     const PatternLobes& lobes);

// Spillover, taper and total against the varied beamwidth or level, the
// best total marked.
Figure sweepFigure(int designNumber, const Sweep& sweep);

}  // namespace ringfocus::view
