// The design check: a fan of feed rays traced in double precision through
// the surfaces a solved design defines, reflected by each surface's own
// normal, to the aperture plane. A sound design sends every ray out
// parallel to the axis over one path length; the spread of the path and
// the largest exit angle show how far a design is from that.
#pragma once

#include "design/geometry/solved_geometry.h"

namespace ringfocus {

// In the design half-plane, from the feed on the axis: the subreflector is
// the ellipse about the feed given by axisTilt, eccentricity and
// polarScale; the main reflector is the paraboloid of focal length F whose
// focus lies on the focal ring (axisOffset from the axis), innerEdgeDepth
// above the main-vertex plane, which is mainVertexToFeed below the feed;
// the aperture plane is the focal plane, as in the path-length condition
// the design solves (distances to it counted positive on either side).
struct PathCheck {
  int rays = 0;           // rays traced, at feed angles 0 to feedHalfAngle
  bool complete = false;  // every ray met both reflectors, all finite
  double shortestPath = 0, longestPath = 0;         // feed to aperture plane
  double largestExitAngle = 0;                      // radians from the axis
  double innermostRadius = 0, outermostRadius = 0;  // landing radii

  double spread() const { return longestPath - shortestPath; }
};

// Traces `rays` (at least 2) feed rays evenly spaced in angle.
PathCheck checkPathLengths(const SolvedGeometry& geometry, int rays = 201);

}  // namespace ringfocus
