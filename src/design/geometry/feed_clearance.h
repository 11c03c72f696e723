// Whether the feed is clear of the rays it sends: a ring-focus pair folds
// the rays from the subreflector back across the axis toward the main
// reflector, past the feed. They must cross the axis above the feed (the
// horn stands below its phase centre), keep clear of the horn's mouth, and
// the feed must see the subreflector from outside its cup.
#pragma once

#include <optional>

#include "design/design_state.h"
#include "design/geometry/exact_design.h"

namespace ringfocus {

struct FeedClearance {
  double feedHalfAngle = 0;  // radians; above pi/2 the feed is in the cup
  // The lowest height at which a ray from the subreflector crosses the
  // axis, less the feed's height: negative when rays cross below the
  // feed, that is through the horn.
  double lowestCrossing = 0;
  // The nearest to the axis that a ray from the subreflector to the main
  // reflector passes the feed's height, where the horn's mouth is
  // (infinity when no ray passes that height).
  double passRadius = 0;
};

// Over `rays` (at least 2) feed rays evenly spaced from the axis to the
// feed half-angle.
FeedClearance feedClearance(const ExactDesign& design, int rays = 201);

// The clearance of a design solved in single precision, judged on the
// exact geometry of its inputs (F, D, Ds and the half-angle of its
// effective f/D, widened to double); nothing when that geometry has no
// solution or an input is not finite.
std::optional<FeedClearance> feedClearanceOf(const DesignState& state);

// The three ways a feed can be in its own rays, in the order a design is
// warned of them: the feed inside the subreflector's cup, rays through the
// horn, rays passing the feed's height within the horn's aperture radius
// of the axis (`apertureRadius` unknown: not judged).
enum class FeedHazard {
  kNone,
  kInsideSubreflector,
  kRaysThroughFeed,
  kRaysNearFeed
};

FeedHazard feedHazard(const FeedClearance& clearance,
                      std::optional<double> apertureRadius);

// The hazard of a design that passed its design check, from
// feedClearanceOf (kNone when the exact geometry has no solution).
FeedHazard feedHazardOf(const DesignState& state,
                        std::optional<double> apertureRadius = std::nullopt);

}  // namespace ringfocus
