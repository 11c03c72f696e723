// Designs the CAD tests run over, and the distance of a point from a
// reflector solid's exact surface, measured without the CAD floor's own
// curves: the main reflector's parabola in closed form, the subreflector's
// height from the exact geometry.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "design/geometry/exact_design.h"

namespace ringfocus::testing {

struct CadCase {
  std::string name;
  ExactInputs inputs;
};

inline std::vector<CadCase> cadCases() {
  return {{"typical", {8.0, 20.0, 3.0, feedHalfAngleOfFD(0.6)}},
          {"deep", {10.0, 40.0, 4.0, 30.0 * 3.14159265358979323846 / 180}},
          {"millimetres", {300.0, 1200.0, 150.0, feedHalfAngleOfFD(0.45)}}};
}

// The main reflector's height above the main-vertex plane: the parabola of
// focal length F with its focus on the focal ring at radius d, through z = 0
// at the inner edge Ds/2.
inline double mainHeightClosedForm(const ExactInputs& in, double d,
                                   double rho) {
  const double inner = in.subDiameter / 2 - d;
  return ((rho - d) * (rho - d) - inner * inner) / (4 * in.focalLength);
}

// Distance of (rho, z) from the curve z = h(rho) shifted by `shift`, to
// first order: the height difference times the cosine of the slope.
template <class Height>
double distanceFromCurve(Height h, double rho, double z, double shift,
                         double scale) {
  const double step = 1e-6 * scale;
  const double centre = std::max(rho, step);
  const double slope = (h(centre + step) - h(centre - step)) / (2 * step);
  return std::abs(z - h(rho) - shift) / std::sqrt(1 + slope * slope);
}

// Distance of (rho, z) from the subreflector's ellipse shifted by `shift`,
// to first order, from its foci: the feed on the axis and the focal ring
// point of the opposite half-plane; f = |P - F1| + |P - F2| - 2a changes
// by |grad f| per unit of normal distance.
inline double distanceFromSubEllipse(const ExactDesign& g, double rho, double z,
                                     double shift) {
  z -= shift;
  const double a1 = rho, b1 = z - g.feedHeight;
  const double a2 = rho + g.axisOffset, b2 = z - g.focalPlaneHeight;
  const double r1 = std::hypot(a1, b1), r2 = std::hypot(a2, b2);
  const double f = r1 + r2 - g.ellipse2a;
  const double gradient = std::hypot(a1 / r1 + a2 / r2, b1 / r1 + b2 / r2);
  return std::abs(f) / gradient;
}

}  // namespace ringfocus::testing
