// Natural cubic spline through tabulated knots: fitSpline fits the knot
// slopes and the interval coefficients, evaluateSpline gives value, slope
// and curvature anywhere.
#pragma once

#include "design/profile/spline_table.h"

namespace ringfocus {

// Fits table.b, table.c and table.d to knots table.x[0..n-1], table.y[0..n-1]
// (n = table.n >= 2, x strictly increasing; anything else is outside the
// fit's domain but never read out of bounds).
void fitSpline(SplineTable& table);

// The fitted curve at one abscissa.
struct SplinePoint {
  float value = 0;
  float slope = 0;      // first derivative
  float curvature = 0;  // signed: y'' / (1 + y'^2)^(3/2)
};

// The fitted curve at u; outside the knots the end cubics are extended.
SplinePoint evaluateSpline(const SplineTable& table, float u);

}  // namespace ringfocus
