// Test support: the taper loss of a feed on a mapped design, in double
// precision and without the spline or the radius grid, as a reference for
// the single-precision aperture tables.
#pragma once

#include <cmath>

#include "design/geometry/solved_geometry.h"

namespace ringfocus::testing {

// Taper loss in dB of the feed amplitude f(theta) (theta in radians): with
// r(theta) from the ray trace, int A r dr = int f sqrt(sin(theta) r
// dr/dtheta) dtheta and int A^2 r dr = int f^2 sin(theta) dtheta, by
// Simpson's rule over the feed angle; the aperture is the full circle of
// radius D/2.
template <class Amplitude>
double referenceTaperLossDb(const SolvedGeometry& s, Amplitude f) {
  const double F = s.focalLength, d = s.axisOffset, alpha = s.axisTilt;
  const double e = s.eccentricity, c2 = s.ellipse2c;
  const double P = (1 - e * e) * c2 / (e * e) / 2;
  auto radius = [&](double theta) {
    const double rho = P * e / (1 - e * std::cos(theta + alpha));
    const double dy = d + std::sin(theta) * rho;
    const double dx = std::cos(theta) * rho - std::cos(alpha) * c2;
    return std::tan(std::atan2(dy, dx) / 2) * 2 * F + d;
  };
  const int steps = 20000;
  const double thetaE = s.feedHalfAngle, h = thetaE / steps, dh = 1e-6;
  double amplitude = 0, power = 0;
  for (int i = 0; i <= steps; ++i) {
    const double theta = i * h;
    const double w = i == 0 || i == steps ? 1 : (i % 2 ? 4 : 2);
    const double a = f(theta);
    const double slope = (radius(theta + dh) - radius(theta - dh)) / (2 * dh);
    amplitude += w * a * std::sqrt(std::sin(theta) * radius(theta) * slope);
    power += w * a * a * std::sin(theta);
  }
  amplitude *= h / 3;
  power *= h / 3;
  const double a = s.mainDiameter / 2.0;
  return 10 * std::log10(2 * amplitude * amplitude / (a * a * power));
}

}  // namespace ringfocus::testing
