// Reflector and ellipse dimensions of a solved displaced-axis Gregorian.
#pragma once

namespace ringfocus {

// The dimensions that follow from the solved axis offset (lengths in the
// user's unit, angles in radians).
struct ReflectorDimensions {
  float mainVertexToFeed = 0;  // height of the feed above the main-vertex plane
  float axisTilt = 0;          // alpha, of the ellipse's axis
  float feedToSubVertex = 0;   // feed to the subreflector's vertex
  float ellipse2a = 0;         // major axis
  float ellipse2b = 0;         // minor axis
  float outerRimAngle = 0;     // psiO, main outer rim seen from the ring point
  float innerEdgeAngle = 0;    // psiI, main inner edge seen from the ring point
};

// The dimensions of the design with main diameter D, focal length F,
// subreflector diameter Ds, feed half-angle theta and axis offset d. The
// outer rim and the feed may lie on either side of the focal plane.
ReflectorDimensions reflectorDimensions(float D, float F, float Ds, float theta,
                                        float d);

}  // namespace ringfocus
