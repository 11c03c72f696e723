#include "design/feed/feed_model.h"

#include <cmath>

#include "design/geometry/solved_geometry.h"
#include "design/units.h"

namespace ringfocus {

float cosHalfAngleExponent(float bw, float level) {
  // A quarter of the beamwidth in radians: the half-angle of the beam,
  // halved again for the cos(theta/2) model.
  const float a = kDegree * bw * 0.25f;
  const float c = std::cos(a);
  if (c < 0.0f) return 0.0f;
  return -(std::fabs(level) / (20.0f * std::log10(c)));
}

float spilloverLoss(float n, float thetaE) {
  // With u = cos(theta/2), sin(theta) dtheta = -4u du, so the power
  // cos^2n(theta/2) inside the cone is 1 - cos(thetaE/2)^(2(n+1)).
  const float inside =
      1.0f - std::pow(std::cos(thetaE / 2.0f), (n + 1.0f) * 2.0f);
  return 10.0f * std::log10(inside);
}

}  // namespace ringfocus
