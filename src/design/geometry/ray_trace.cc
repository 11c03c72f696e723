#include "design/geometry/ray_trace.h"

#include <cmath>

namespace ringfocus {
namespace {

// Point of the generating parabola y = x^2/(4F) - F at x = w/2.
PlanePoint parabolaPoint(float w, float focalLength) {
  return {w / 2.0f, w * w / 16.0f / focalLength - focalLength};
}

// Signed height from a point up to the aperture plane y = 0. For a point
// below the plane it is exactly the distance; a main reflector rim above the
// plane must shorten the ray, which keeps distance to the focus plus this
// height equal to 2F everywhere on the parabola.
float heightToAperture(const PlanePoint& p) { return 0.0f - p.y; }

}  // namespace

float pointDistance(const PlanePoint& p, const PlanePoint& q) {
  const float dx = p.x - q.x;
  const float dy = p.y - q.y;
  return std::sqrt(dx * dx + dy * dy);
}

float pathLengthDifference(const RayTraceParams& params) {
  const float d = params.at(RayTraceParams::kTrialOffset);
  const float D = params.at(RayTraceParams::kMainDiameter);
  const float Ds = params.at(RayTraceParams::kSubDiameter);
  const float F = params.at(RayTraceParams::kFocalLength);
  const float theta = params.at(RayTraceParams::kFeedHalfAngle);

  const float w1 = D - 2.0f * d;
  const float w2 = Ds - 2.0f * d;
  const float w3 = Ds + 2.0f * d;
  const PlanePoint outerRim = parabolaPoint(w1, F);
  const PlanePoint innerEdge = parabolaPoint(w2, F);
  // Both reflected legs pass through the focus: the subreflector rim lies on
  // the line from the outer rim through O, the vertex on the line from the
  // inner edge through O where it meets the axis.
  const PlanePoint subRim{-(w3 / 2.0f), -(w3 * outerRim.y / w1)};
  const PlanePoint subVertex{-d, -(d * 2.0f * innerEdge.y / w2)};
  const PlanePoint feed{-d, subRim.y - (Ds / 2.0f) / std::tan(theta)};

  // Summed in this order, each partial sum stored in single precision.
  float s = pointDistance(feed, subRim);
  s = pointDistance(subRim, outerRim) + s;
  s = heightToAperture(outerRim) + s;
  s = s - pointDistance(feed, subVertex);
  s = s - pointDistance(subVertex, innerEdge);
  s = s - heightToAperture(innerEdge);
  return s;
}

}  // namespace ringfocus
