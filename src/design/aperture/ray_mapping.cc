#include "design/aperture/ray_mapping.h"

#include <array>
#include <cmath>
#include <span>

#include "design/aperture/companion_sort.h"
#include "design/aperture/mapping_rays.h"
#include "design/profile/spline.h"

namespace ringfocus {
namespace {

// The 201 rays of mappingRays, traced by the same computation, give the
// radii; each feed angle goes with its radius.
void buildMapping(SplineTable& map, float F, float d, float alpha, float e,
                  float c2, float thetaE) {
  const MappingFrame frame = mappingFrame(F, d, alpha, e, c2, thetaE);
  map.n = kApertureSamples;
  for (int i = 0; i < kApertureSamples; ++i) {
    const MappingRay ray = traceMappingRay(frame, i);
    map.x[i] = ray.radius;
    map.y[i] = ray.theta;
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
