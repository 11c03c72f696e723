#include "design/geometry/reflector_dimensions.h"

#include <cmath>

#include "design/geometry/solved_geometry.h"
#include "design/units.h"

namespace ringfocus {
namespace {

// Four-quadrant arctangent of y/x. For x > 0 it is exactly atan(y/x), so
// designs with the feed and the outer rim below the focal plane come out
// as they always have; for x < 0 the angle is carried past 90 degrees.
float quadrantAtan(float y, float x) {
  const float angle = std::atan(y / x);
  if (x < 0) return y < 0 ? angle - kPi : angle + kPi;
  return angle;
}

}  // namespace

ReflectorDimensions reflectorDimensions(float D, float F, float Ds, float theta,
                                        float d) {
  const float t = 2.0f * d;
  // tan(psi) = 2 tan(psi/2) / (1 - tan^2(psi/2)), tan(psi/2) = x/(2F); a rim
  // above the focal plane has psi beyond 90 degrees.
  const float outer = D - t;
  const float psiO =
      quadrantAtan(8.0f * F * outer, 16.0f * F * F - outer * outer);
  // Subreflector vertex: where the line from the inner edge through the
  // focal ring point meets the axis; A its distance from that point, B its
  // height above the focal plane.
  const float inner = Ds - t;
  const float A = d * (16.0f * F * F + inner * inner) / (8.0f * F * inner);
  const float B = d * (16.0f * F * F - inner * inner) / (8.0f * F * inner);
  // Subreflector rim to the feed and to the focal ring point; their sum is
  // 2a, and 2a less A is the vertex's distance to the feed.
  const float feedToSubVertex =
      (Ds / 2.0f) / std::sin(theta) + ((t + Ds) / std::sin(psiO)) / 2.0f - A;
  const float mainVertexToFeed =
      F - inner * inner / 16.0f / F + B - feedToSubVertex;
  const float ellipse2a =
      (Ds / std::sin(theta)) / 2.0f + ((t + Ds) / std::sin(psiO)) / 2.0f;
  // The feed lies feedToSubVertex - B below the focal plane (above it when
  // negative, tilting the ellipse axis beyond 90 degrees).
  const float alpha = quadrantAtan(d, feedToSubVertex - B);
  const float focusDistance = d / std::sin(alpha);  // 2c', feed to ring point
  const float ellipse2b =
      std::sqrt(ellipse2a * ellipse2a - focusDistance * focusDistance);
  return {.mainVertexToFeed = mainVertexToFeed,
          .axisTilt = alpha,
          .feedToSubVertex = feedToSubVertex,
          .ellipse2a = ellipse2a,
          .ellipse2b = ellipse2b,
          .outerRimAngle = psiO,
          .innerEdgeAngle = std::atan(d / B)};
}

}  // namespace ringfocus
