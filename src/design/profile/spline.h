// Natural cubic spline through tabulated knots: SPLIN fits the knot slopes
// and the interval coefficients, SPEVL evaluates value, slope and curvature.
#pragma once

#include "design/design_state.h"

namespace ringfocus {

// Fits table.b, table.c and table.d to knots table.x[0..n-1], table.y[0..n-1]
// (n = table.n >= 2, x strictly increasing; anything else is outside the
// routine's domain but never read out of bounds).
void SPLIN(SplineTable& table);

// Value s, first derivative sp and signed curvature curv of the fitted curve
// at u; outside the knots the end cubics are extended.
void SPEVL(const SplineTable& table, float u, float& s, float& sp, float& curv);

}  // namespace ringfocus
