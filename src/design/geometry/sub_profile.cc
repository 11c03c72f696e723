#include "design/geometry/sub_profile.h"

#include <cmath>

#include "design/profile/spline.h"

namespace ringfocus {

void buildSubProfile(DesignState& state) {
  // 400 steps span the full feed angle, so step 200 reaches the rim.
  const float fullAngle = state.feedHalfAngle * 2.0f / kDegree;  // degrees
  const float step = fullAngle / 400.0f;
  const float e = state.eccentricity;
  const float semiLatus = e * state.polarScale;  // a (1 - e^2)
  const float alpha = state.axisTilt;
  // The feed lies 2c cos(alpha) below the focal plane, the inner edge
  // innerEdgeDepth below it.
  const float feedOffset = std::cos(alpha) * state.ellipse2c;

  SplineTable& profile = state.subProfile;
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
    profile.y[i] = zc + state.innerEdgeDepth - feedOffset;
    profile.x[i] = -(std::sin(phiR) * rho);
    if (zc > highest) highest = zc;
  }
  fitSpline(profile);
  state.subTopHeight = highest + state.mainVertexToFeed;
}

}  // namespace ringfocus
