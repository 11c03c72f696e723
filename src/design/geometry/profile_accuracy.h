// How closely the tabulated subreflector profile and its spline follow the
// exact ellipse the design defines, and where a profile folds back.
#pragma once

#include <optional>

#include "design/geometry/solved_geometry.h"

namespace ringfocus {

struct ProfileFold {
  int knot = 0;       // 1-based: the first knot nearer the axis than the last
  double radius = 0;  // the largest radius the profile reaches, at knot - 1
  double feedAngleDeg = 0;  // feed angle of that knot from the axis
  bool insideRim = false;   // at or before the rim knot
};

struct ProfileAccuracy {
  // Largest |height - exact height| at the same radius, in the design's
  // unit, over the knots up to the rim and over the spline between them
  // (the part before any fold).
  double knotError = 0, splineError = 0;
  std::optional<ProfileFold> fold;
};

// Compares subProfile (as buildSubProfile tabulated and fitted it) with the
// ellipse of the geometry's eccentricity, polarScale and axisTilt, in double
// precision. The spline is sampled `samplesPerInterval` times between two
// knots. With 1, the knots alone are judged (splineError 0), each solved
// by Newton's steps from its own feed angle rather than by bisection over
// the whole profile: for studies of many designs; the errors agree with
// the bisection's to rounding.
inline constexpr int kProfileSamplesPerInterval = 8;
ProfileAccuracy profileAccuracy(
    const SolvedGeometry& geometry,
    int samplesPerInterval = kProfileSamplesPerInterval);

}  // namespace ringfocus
