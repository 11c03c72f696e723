#include "design/geometry/sub_profile.h"

#include <cmath>

#include "design/profile/spline.h"
#include "design/profile/spline_table.h"
#include "design/units.h"

namespace ringfocus {

void buildSubProfile(SolvedGeometry& geometry) {
  // 400 steps span the full feed angle, so step 200 reaches the rim.
  const float fullAngle = geometry.feedHalfAngle * 2.0f / kDegree;  // degrees
  const float step = fullAngle / 400.0f;
  const float e = geometry.eccentricity;
  const float semiLatus = e * geometry.polarScale;  // a (1 - e^2)
  const float alpha = geometry.axisTilt;
  // The feed lies 2c cos(alpha) below the focal plane, the inner edge
  // innerEdgeDepth below it.
  const float feedOffset = std::cos(alpha) * geometry.ellipse2c;

  SplineTable& profile = geometry.subProfile;
  profile.n = kProfileKnots;
  float highest = 0;
  for (int i = 0; i < kProfileKnots; ++i) {
    // Directions from the axis away from the ring focus's side, so that the
    // rays cross the axis on their way to the main reflector.
    const float phi = -(static_cast<float>(i) * step);
    const float phiR = phi * kDegree;
    // Polar equation about the focus at the feed, major axis tilted by
    // alpha.
    const float rho = semiLatus / (1.0f - e * std::cos(phiR - alpha));
    const float zc = rho * std::cos(phiR);  // height above the feed
    profile.y[i] = zc + geometry.innerEdgeDepth - feedOffset;
    profile.x[i] = -(std::sin(phiR) * rho);
    if (zc > highest) highest = zc;
  }
  fitSpline(profile);
  geometry.subTopHeight = highest + geometry.mainVertexToFeed;
}

}  // namespace ringfocus
