#include "design/aperture/ray_mapping.h"

#include <array>
#include <cmath>
#include <span>

#include "design/aperture/companion_sort.h"
#include "design/aperture/mapping_rays.h"
#include "design/profile/spline.h"

namespace ringfocus {

// The 201 rays of mappingRays, traced by the same computation, give the
// radii; each feed angle goes with its radius.
SplineTable buildRayMapping(float F, float d, float alpha, float e, float c2,
                            float thetaE) {
  const MappingFrame frame = mappingFrame(F, d, alpha, e, c2, thetaE);
  SplineTable map;
  map.n = kApertureSamples;
  for (int i = 0; i < kApertureSamples; ++i) {
    const MappingRay ray = traceMappingRay(frame, i);
    map.x[i] = ray.radius;
    map.y[i] = ray.theta;
  }
  // For a consistent design the radii already ascend; the sort guards the
  // spline fit against a geometry where they do not.
  std::array<float, kApertureSamples> scratch{};
  sortWithCompanions(kApertureSamples, std::span(map.x).first(kApertureSamples),
                     std::span(map.y).first(kApertureSamples), scratch);
  fitSpline(map);
  return map;
}

MappedRadius lookUpRadius(const SplineTable& map, float r) {
  const SplinePoint point = evaluateSpline(map, r);
  MappedRadius mapped;
  mapped.feedAngle = point.value;
  // No ray reaches inside the innermost traced radius: the subreflector's
  // shadow. The extrapolated angle there may have wrapped to where its sine
  // is positive again.
  if (r < map.x[0]) return mapped;
  const float s = std::sin(point.value);
  // g^2 is the feed's solid-angle element sin(theta) dtheta over the
  // aperture's area element r dr. Radius 0 is the centre of the shadow.
  if (s > 0.0f && r != 0.0f) {
    mapped.spreadFactor = std::sqrt((std::fabs(point.slope) * s) / r);
  }
  return mapped;
}

}  // namespace ringfocus
