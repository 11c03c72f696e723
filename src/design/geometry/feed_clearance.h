// Whether the feed is clear of the rays it sends: a ring-focus pair folds
// the rays from the subreflector back across the axis toward the main
// reflector, past the feed. They must cross the axis above the feed (the
// horn stands below its phase centre), keep clear of the horn's mouth, and
// the feed must see the subreflector from outside its cup.
#pragma once

#include <optional>

#include "design/geometry/exact_design.h"
#include "design/geometry/solved_geometry.h"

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
// feed half-angle. A horn whose aperture stands `apertureAhead` in front of
// its phase centre (the design's feed point) is judged at its aperture's
// plane: rays must cross the axis, and pass the horn's mouth, there.
FeedClearance feedClearance(const ExactDesign& design, int rays = 201,
                            double apertureAhead = 0);

// The clearance of a design solved in single precision, judged on the
// exact geometry of its inputs (F, D, Ds and the half-angle of its
// effective f/D, widened to double); nothing when that geometry has no
// solution or an input is not finite.
std::optional<FeedClearance> feedClearanceOf(const SolvedGeometry& geometry,
                                             int rays = 201,
                                             double apertureAhead = 0);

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

// Each hazard on its own, for counting them; first() the one warned of.
struct FeedHazards {
  bool insideSubreflector = false, raysThroughFeed = false,
       raysNearFeed = false;
  FeedHazard first() const;
};
FeedHazards feedHazards(const FeedClearance& clearance,
                        std::optional<double> apertureRadius);
FeedHazard feedHazard(const FeedClearance& clearance,
                      std::optional<double> apertureRadius);

// The hazards of a design that passed its design check, from
// feedClearanceOf (none when the exact geometry has no solution).
FeedHazards feedHazardsOf(const SolvedGeometry& geometry,
                          std::optional<double> apertureRadius, int rays = 201,
                          double apertureAhead = 0);
FeedHazard feedHazardOf(const SolvedGeometry& geometry,
                        std::optional<double> apertureRadius = std::nullopt);

// An estimate of a horn's aperture radius from its pattern, for a feed
// known only by its beamwidth: the fundamental Gaussian mode that a
// corrugated horn launches has its waist at 0.644 of the aperture radius,
// and a waist w radiates a power pattern exp(-2 (theta / theta0)^2) with
// theta0 = lambda / (pi w). `levelDb` down at `halfAngle` radians gives
// theta0 = halfAngle sqrt(20 log10(e) / levelDb). Nothing for a level or
// an angle that is not positive and finite.
inline constexpr double kHornWaistOfRadius = 0.644;
std::optional<double> hornRadiusOfBeam(double halfAngle, double levelDb,
                                       double wavelength);
// The same for a far-field width theta0 (radians) given directly.
std::optional<double> hornRadiusOfWidth(double theta0, double wavelength);

}  // namespace ringfocus
