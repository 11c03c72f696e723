// The feeds a design can be lit by, as Python sees them: the dialog's
// cos^n(theta/2) by beamwidth and level or by its edge taper, cos^q(theta),
// and a measured pattern. Each class holds the design floor's FeedPattern.
#pragma once

#include <pybind11/pybind11.h>

#include "design/feed/feed_pattern.h"

namespace ringfocus::python {

// Each holds its feed and the arguments it was made with, as Python values
// in the constructor's order: what it pickles as, is equal by and shows in
// its repr.
struct CosineFeed {
  FeedPattern feed;
  pybind11::tuple arguments;
};
struct EdgeTaperFeed {
  FeedPattern feed;
  pybind11::tuple arguments;
};
struct CosQFeed {
  FeedPattern feed;
  pybind11::tuple arguments;
};
struct PatternFeed {
  FeedPattern feed;
  pybind11::tuple arguments;
};

// A feed argument as a call takes it: any object, which feedOf() checks;
// signatures and help() show the four feed classes by name.
struct AnyFeed {
  pybind11::object object;
};

// The feed of a CosineFeed, EdgeTaperFeed, CosQFeed or TabulatedFeed;
// TypeError naming `argument` for anything else.
const FeedPattern& feedOf(pybind11::handle object, const char* argument);

void bindFeeds(pybind11::module_& module);

}  // namespace ringfocus::python

namespace pybind11::detail {

template <>
struct type_caster<ringfocus::python::AnyFeed> {
  PYBIND11_TYPE_CASTER(
      ringfocus::python::AnyFeed,
      const_name("CosineFeed | EdgeTaperFeed | CosQFeed | TabulatedFeed"));
  bool load(handle source, bool) {
    value.object = reinterpret_borrow<object>(source);
    return true;
  }
  static handle cast(const ringfocus::python::AnyFeed& feed,
                     return_value_policy, handle) {
    return feed.object.inc_ref();
  }
};

}  // namespace pybind11::detail
