#include "design/aperture/ray_mapping.h"

#include <array>
#include <cmath>
#include <span>

#include "design/aperture/companion_sort.h"
#include "design/profile/spline.h"

namespace ringfocus {
namespace {

// Meridian half-plane with the origin at the feed, x along the axis towards
// the subreflector. The ellipse has its near focus at the feed and its far
// focus at the focal ring point (2c cos(alpha), d); a feed ray meets the
// subreflector on the other side of the axis, reflects through the focal
// ring point and leaves the paraboloid (focus on the ring, axis parallel to
// the symmetry axis at distance d) at 2F tan(psi/2) outside that axis.
void buildMapping(SplineTable& map, float F, float d, float alpha, float e,
                  float c2, float thetaE) {
  const float step = thetaE / 200.0f;
  const float xF = std::cos(alpha) * c2;
  const float yF = d;
  const float P = ((1.0f - e * e) * c2 / (e * e)) / 2.0f;  // polarScale
  map.n = kApertureSamples;
  for (int i = 0; i < kApertureSamples; ++i) {
    const float theta = static_cast<float>(i) * step;
    // Polar equation of the ellipse about its near focus.
    const float rho = (P * e) / (1.0f - e * std::cos(theta + alpha));
    const float xs = std::cos(theta) * rho;
    const float ys = -(std::sin(theta) * rho);
    const float dy = yF - ys;
    const float dx = xs - xF;
    const float psi = std::atan2(dy, dx);
    map.x[i] = std::tan(psi / 2.0f) * (2.0f * F) + d;
    map.y[i] = theta;
  }
  // For a consistent design the radii already ascend; the sort guards the
  // spline fit against a geometry where they do not.
  std::array<float, kApertureSamples> scratch{};
  SORT3(kApertureSamples, std::span(map.x).first(kApertureSamples),
        std::span(map.y).first(kApertureSamples), scratch);
  SPLIN(map);
}

}  // namespace

void DAGRAD(SplineTable& map, std::int32_t mode, float F, float d, float alpha,
            float e, float c2, float thetaE, float r, float& theta, float& g) {
  if (mode == kBuildMapping) {
    buildMapping(map, F, d, alpha, e, c2, thetaE);
    return;
  }
  if (mode != kLookUpRadius) return;
  float slope = 0;
  float curvature = 0;
  SPEVL(map, r, theta, slope, curvature);
  g = 0.0f;
  // No ray reaches inside the innermost traced radius: the subreflector's
  // shadow. The extrapolated angle there may have wrapped to where its sine
  // is positive again.
  if (r < map.x[0]) return;
  const float s = std::sin(theta);
  // g^2 is the feed's solid-angle element sin(theta) dtheta over the
  // aperture's area element r dr. Radius 0 is the centre of the shadow.
  if (s > 0.0f && r != 0.0f) g = std::sqrt((std::fabs(slope) * s) / r);
}

}  // namespace ringfocus
