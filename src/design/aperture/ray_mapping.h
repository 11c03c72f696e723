// The mapping from aperture radius to the feed angle whose ray reaches it,
// traced through the displaced-axis geometry and kept as a cubic spline,
// with the ray-tube amplitude factor at any radius.
#pragma once

#include "design/geometry/solved_geometry.h"
#include "design/profile/spline_table.h"

namespace ringfocus {

// Traces 201 feed angles from 0 to thetaE through the geometry (focal
// length F, axis offset d, axis tilt alpha, eccentricity e, focal distance
// c2 = 2c, feed half-angle thetaE; radians) and fits the spline of feed
// angle against aperture radius.
SplineTable buildRayMapping(float F, float d, float alpha, float e, float c2,
                            float thetaE);

// What the mapping gives at one aperture radius.
struct MappedRadius {
  // The feed angle whose ray reaches the radius; below the innermost ray the
  // first cubic is extended, and it turns negative there.
  float feedAngle = 0;
  // The ray-tube factor sqrt(|dtheta/dr| sin(theta) / r); 0 where
  // sin(theta) is not positive, at r = 0 and below the innermost traced
  // radius (the subreflector's shadow).
  float spreadFactor = 0;
};

MappedRadius lookUpRadius(const SplineTable& map, float r);

}  // namespace ringfocus
