// Test support: the displaced-axis Gregorian built point by point in double
// precision from its geometric definition, as a reference for the
// single-precision formulas. Frame of the ray trace: origin at the focal
// ring point O, y along the axis towards the subreflector, axis at x = -d.
#pragma once

#include <cmath>

namespace ringfocus::testing {

struct ReferenceGeometry {
  double d, D, Ds, F, theta;
  double outerX, outerY;  // main reflector outer rim (radius D/2)
  double innerX, innerY;  // main reflector inner edge (radius Ds/2)
  double rimX, rimY;      // subreflector rim, on the line outer rim - O
  double vertexY;         // subreflector vertex on the axis, line inner - O
  double feedY;           // feed on the axis, seeing the rim at theta

  ReferenceGeometry(double d_, double D_, double Ds_, double F_, double theta_)
      : d(d_), D(D_), Ds(Ds_), F(F_), theta(theta_) {
    outerX = D / 2 - d;
    outerY = outerX * outerX / (4 * F) - F;
    innerX = Ds / 2 - d;
    innerY = innerX * innerX / (4 * F) - F;
    rimX = -(Ds / 2 + d);
    rimY = rimX * outerY / outerX;
    vertexY = -d * innerY / innerX;
    feedY = rimY - (Ds / 2) / std::tan(theta);
  }

  double feedToRim() const { return std::hypot(rimX + d, rimY - feedY); }
  double rimToFocus() const { return std::hypot(rimX, rimY); }
  double feedToVertex() const { return vertexY - feedY; }
  double vertexToFocus() const { return std::hypot(d, vertexY); }
  double feedToFocus() const { return std::hypot(d, feedY); }

  // Zero when rim and vertex lie on one ellipse with foci feed and O.
  double ellipseCondition() const {
    return feedToRim() + rimToFocus() - feedToVertex() - vertexToFocus();
  }
  // Angle between the axis, pointing from the feed to the subreflector, and
  // the line from the feed to O.
  double axisTilt() const { return std::atan2(d, -feedY); }
  // Angle at O between the axis towards the main reflector and a point.
  static double angleAtFocus(double x, double y) { return std::atan2(x, -y); }
};

// The axis offset that satisfies the ellipse condition, bisected in double
// inside the first bracket of the scan 0, Ds/5, 2 Ds/5, ...
inline double referenceAxisOffset(double D, double Ds, double F, double theta) {
  auto f = [&](double d) {
    return ReferenceGeometry(d, D, Ds, F, theta).ellipseCondition();
  };
  double lo = 0, hi = Ds / 5;
  while (f(lo) * f(hi) > 0) hi += Ds / 5;
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    (f(lo) * f(mid) <= 0 ? hi : lo) = mid;
  }
  return (lo + hi) / 2;
}

}  // namespace ringfocus::testing
