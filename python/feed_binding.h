// The feeds a design can be lit by, as Python sees them: the dialog's
// cos^n(theta/2) by beamwidth and level or by its edge taper, cos^q(theta),
// and a measured pattern. Each class holds the design floor's FeedPattern.
#pragma once

#include <pybind11/pybind11.h>

#include "design/feed/feed_pattern.h"

namespace ringfocus::python {

struct CosineFeed {
  FeedPattern feed;
};
struct EdgeTaperFeed {
  FeedPattern feed;
};
struct CosQFeed {
  FeedPattern feed;
};
struct PatternFeed {
  FeedPattern feed;
};

// The feed of a CosineFeed, EdgeTaperFeed, CosQFeed or TabulatedFeed;
// TypeError naming `argument` for anything else.
const FeedPattern& feedOf(pybind11::handle object, const char* argument);

void bindFeeds(pybind11::module_& module);

}  // namespace ringfocus::python
