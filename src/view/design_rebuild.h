// A design of the report solved again by the library from the focal length,
// the two diameters and the effective f/D the report printed, with its
// aperture mapped and its design check traced.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "design/aperture/aperture_mapping.h"
#include "design/feed/feed_pattern.h"
#include "design/geometry/path_check.h"
#include "design/geometry/solved_geometry.h"
#include "view/report_names.h"

namespace ringfocus::view {

struct RebuiltDesign {
  // Both null when the report lacks an input; then `whyNot` says which.
  std::unique_ptr<SolvedGeometry> geometry;
  std::unique_ptr<ApertureMapping> mapping;
  bool axisOffsetFound = false;  // the path-length condition has a root
  // False when the solved geometry has values that are not numbers; the
  // cross-section and the check are then left out and `whyNot` says so.
  bool drawable = false;
  std::string whyNot;
  PathCheck check;
};

RebuiltDesign rebuildDesign(const Design& design);

// The feed of the report as the dialog built it from the beamwidth and level
// it printed; nullopt when either is missing.
std::optional<FeedPattern> rebuildFeed(const Feed& feed);

}  // namespace ringfocus::view
