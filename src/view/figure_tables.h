// The figures drawn from the report's tables and feeds: the machining
// profile, each feed's aperture illumination, each pattern table and the
// loss sweep.
#pragma once

#include <optional>
#include <string>

#include "design/design_state.h"
#include "design/feed/feed_pattern.h"
#include "view/figure.h"
#include "view/report_model.h"

namespace ringfocus::view {

// Depth against diameter, the rim marked at the report's subreflector
// diameter and the rows beyond it drawn as extrapolated.
Figure machiningFigure(int designNumber, const Design& design,
                       const std::string& unit);

// Relative aperture level in dB against radius for a feed of the report,
// its `pattern` illuminating the mapped `state`.
Figure illuminationFigure(int designNumber, int feedNumber, const Feed& feed,
                          const FeedPattern& pattern, const DesignState& state,
                          const std::string& unit);

// A pattern table, its half-power points, beamwidth and first sidelobes
// marked; `patternNumber` counts the design's tables.
Figure patternFigure(int designNumber, int feedNumber, int patternNumber,
                     const Feed& feed, const PatternTable& table);

// Spillover, taper and total against the varied beamwidth or level, the
// best total marked.
Figure sweepFigure(int designNumber, const Sweep& sweep);

}  // namespace ringfocus::view
