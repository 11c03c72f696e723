// The knot table of a natural cubic spline, fitted by fitSpline and
// evaluated by evaluateSpline: the subreflector profile (233 knots) and the
// aperture mapping (201 knots) are both kept in one.
#pragma once

#include <array>

namespace ringfocus {

inline constexpr int kProfileKnots = 233;  // subreflector profile table

// Up to kProfileKnots knots; index 0 holds the first knot.
struct SplineTable {
  int n = 0;  // knot count: 233 for the profile, 201 for the mapping
  std::array<float, kProfileKnots> x{};  // abscissae, strictly increasing
  std::array<float, kProfileKnots> y{};  // ordinates
  std::array<float, kProfileKnots> b{};  // slope at each knot
  std::array<float, kProfileKnots> c{};  // quadratic coefficient per interval
  std::array<float, kProfileKnots> d{};  // cubic coefficient per interval
};

}  // namespace ringfocus
