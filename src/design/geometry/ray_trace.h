// The path-length condition that fixes the axis offset: two rays traced from
// the feed over both reflectors to the aperture plane, in the design
// half-plane (origin at the parabola's focus, y along the axis towards the
// subreflector, symmetry axis at x = -d).
#pragma once

#include "design/geometry/ray_trace_params.h"

namespace ringfocus {

struct PlanePoint {
  float x = 0;
  float y = 0;
};

// Euclidean distance of two points.
float pointDistance(const PlanePoint& p, const PlanePoint& q);

// Path length of the rim ray (feed, subreflector rim, main outer
// rim, aperture plane y = 0) minus that of the centre ray (feed, subreflector
// vertex, main inner edge, aperture plane), for the trial offset in
// position 1. Zero when rim and vertex lie on one ellipse with foci at the
// feed and the focal ring point. Not finite at d = Ds/2 and d = D/2.
float pathLengthDifference(const RayTraceParams& params);

}  // namespace ringfocus
