// The geometry of one design: the four inputs it is solved from, the solved
// dimensions and the subreflector profile. The dialog keeps one for the
// whole run, starting with every number zero and never reset: each answer
// and each solving step overwrites only what it sets.
#pragma once

#include "design/geometry/ray_trace_params.h"
#include "design/profile/spline_table.h"

namespace ringfocus {

struct SolvedGeometry {
  // Inputs, lengths in the user's unit.
  float focalLength = 0;   // F of the generating parabola
  float mainDiameter = 0;  // D
  float subDiameter = 0;   // Ds
  float effectiveFD = 0;   // 1/(4 tan(theta/2))
  RayTraceParams rayParams;

  // Solved; angles in radians, heights from the main-vertex plane (normal
  // to the axis through the main reflector's inner edge).
  float axisOffset = 0;        // d, radius of the focal ring
  float feedHalfAngle = 0;     // theta, feed to subreflector rim
  float mainVertexToFeed = 0;  // main-vertex plane up to the feed
  float axisTilt = 0;          // alpha, ellipse axis from the symmetry axis
  float feedToSubVertex = 0;   // feed up to the subreflector vertex
  float ellipse2a = 0;
  float ellipse2b = 0;
  float ellipse2c = 0;
  float eccentricity = 0;
  float polarScale = 0;      // (1 - e^2) 2c / (2 e^2)
  float outerRimAngle = 0;   // psi_o at the focal ring point
  float innerEdgeAngle = 0;  // psi_i at the focal ring point
  float innerEdgeDepth = 0;  // focal plane down to the inner edge
  float mainDepth = 0;       // inner edge up to the outer rim

  // Subreflector profile: height above the main-vertex plane against radius.
  SplineTable subProfile;
  float subTopHeight = 0;
};

}  // namespace ringfocus
