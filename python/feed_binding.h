// The feeds a design can be lit by, as Python sees them: the dialog's
// cos^n(theta/2) by beamwidth and level or by its edge taper, cos^q(theta),
// and a measured pattern. Each becomes the program's FeedPattern for one
// design.
#pragma once

#include <pybind11/pybind11.h>

#include <variant>
#include <vector>

#include "design/design_state.h"
#include "design/feed/feed_pattern.h"
#include "design/feed/feed_table.h"

namespace ringfocus::python {

struct CosineFeed {
  float beamwidth;  // degrees
  float level;      // dB, sign ignored
};

struct EdgeTaperFeed {
  float edgeTaper;  // dB at the design's rim half-angle
};

struct CosQFeed {
  float q;
};

struct PatternFeed {
  FeedPattern pattern;
  std::vector<FeedTableRow> rows;  // as given, for a study's pattern file
};

using Feed = std::variant<CosineFeed, EdgeTaperFeed, CosQFeed, PatternFeed>;

// The feed's pattern on a solved design (the edge taper is taken at its rim
// half-angle, feedHalfAngle).
FeedPattern feedPatternOn(const Feed& feed, const DesignState& state);

void bindFeeds(pybind11::module_& module);

}  // namespace ringfocus::python
