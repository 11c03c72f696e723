#include "design/aperture/mapping_rays.h"

#include <cmath>

#include "design/aperture/aperture_table.h"

namespace ringfocus {

MappingFrame mappingFrame(float F, float d, float alpha, float e, float c2,
                          float thetaE) {
  MappingFrame f{F, d, alpha, e, c2, thetaE, 0, 0, 0, 0};
  f.step = thetaE / 200.0f;
  f.xF = std::cos(alpha) * c2;
  f.yF = d;
  f.P = ((1.0f - e * e) * c2 / (e * e)) / 2.0f;
  return f;
}

// The ellipse has its near focus at the feed and its far focus at the focal
// ring point; a feed ray meets the subreflector beyond the axis, reflects
// through the ring point and leaves the paraboloid (focus on the ring, axis
// parallel to the symmetry axis at distance d) at 2F tan(psi/2) outside
// that axis.
MappingRay traceMappingRay(const MappingFrame& f, int i) {
  MappingRay ray;
  const float theta = static_cast<float>(i) * f.step;
  // Polar equation of the ellipse about its near focus.
  const float rho = (f.P * f.e) / (1.0f - f.e * std::cos(theta + f.alpha));
  const float xs = std::cos(theta) * rho;
  const float ys = -(std::sin(theta) * rho);
  const float dy = f.yF - ys;
  const float dx = xs - f.xF;
  const float psi = std::atan2(dy, dx);
  ray.theta = theta;
  ray.subreflector = {xs, ys};
  ray.focalRing = {f.xF, f.yF};
  ray.psi = psi;
  ray.radius = std::tan(psi / 2.0f) * (2.0f * f.F) + f.d;
  // Beyond what the mapping needs: the paraboloid point at that radius,
  // its vertex F below the ring point, and the exit ray's point on the
  // focal plane.
  const float offset = ray.radius - f.d;
  ray.mainReflector = {f.xF - f.F + (offset * offset) / (4.0f * f.F),
                       ray.radius};
  ray.aperture = {f.xF, ray.radius};
  return ray;
}

std::array<MappingRay, kApertureSamples> mappingRays(const SolvedGeometry& s) {
  const MappingFrame frame =
      mappingFrame(s.focalLength, s.axisOffset, s.axisTilt, s.eccentricity,
                   s.ellipse2c, s.feedHalfAngle);
  std::array<MappingRay, kApertureSamples> rays;
  for (int i = 0; i < kApertureSamples; ++i) {
    rays[i] = traceMappingRay(frame, i);
  }
  return rays;
}

}  // namespace ringfocus
