#include "design/profile/spline.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace ringfocus {
namespace {

constexpr int kCapacity = kProfileKnots;

bool usableCount(int n) { return n >= 2 && n <= kCapacity; }

}  // namespace

// Natural end conditions; the symmetric tridiagonal system for the knot
// slopes is assembled and solved in place (d diagonal, c off-diagonal, b
// right-hand side, then solution). Every step is stored in single precision
// in exactly this order, so the coefficients are reproducible bit for bit.
void fitSpline(SplineTable& table) {
  const int n = table.n;
  assert(usableCount(n) && "a spline fit needs 2 to 233 knots");
  auto& x = table.x;
  auto& y = table.y;
  auto& b = table.b;
  auto& c = table.c;
  auto& d = table.d;
  if (!usableCount(n)) {
    // Outside the domain: a fit that evaluates to values that are not numbers.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    b.fill(kNaN);
    c.fill(kNaN);
    d.fill(kNaN);
    return;
  }

  b[0] = 0;
  d[0] = 0;
  for (int i = 0; i < n - 1; ++i) {
    c[i] = 1.0f / (x[i + 1] - x[i]);
    b[i + 1] = 3.0f * (y[i + 1] - y[i]) * c[i] * c[i];
    d[i + 1] = 2.0f * c[i];
    b[i] = b[i] + b[i + 1];
    d[i] = d[i] + d[i + 1];
  }
  // Forward elimination without pivoting (diagonally dominant).
  for (int i = 1; i < n; ++i) {
    const float q = c[i - 1] / d[i - 1];
    d[i] = d[i] - q * c[i - 1];
    b[i] = b[i] - q * b[i - 1];
  }
  b[n - 1] = b[n - 1] / d[n - 1];
  for (int i = n - 2; i >= 0; --i) {
    b[i] = (b[i] - c[i] * b[i + 1]) / d[i];
  }
  // Interval coefficients from the slopes; c[i] still holds 1/h, so d is
  // formed before c is overwritten.
  for (int i = 0; i < n - 1; ++i) {
    const float m = (y[i + 1] - y[i]) * c[i];
    d[i] = (b[i] + b[i + 1] - 2.0f * m) * c[i] * c[i];
    c[i] = (3.0f * m - 2.0f * b[i] - b[i + 1]) * c[i];
  }
}

SplinePoint evaluateSpline(const SplineTable& table, float u) {
  const int n = table.n;
  assert(usableCount(n) && "a spline evaluation needs 2 to 233 knots");
  if (!usableCount(n)) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    return {kNaN, kNaN, kNaN};
  }
  // Bisection from scratch: the largest interval i in 0..n-2 with
  // x[i] <= u, the first or last one outside the table. Each probe moves
  // lo or hi (a NaN abscissa moves hi), so the search always ends in range.
  int lo = 0;
  int hi = n - 1;
  while (hi > lo + 1) {
    const int mid = (lo + hi) / 2;
    if (u > table.x[mid]) {
      lo = mid;
    } else if (u == table.x[mid]) {
      lo = mid;
      break;
    } else {
      hi = mid;
    }
  }
  const int i = lo;
  const float t = u - table.x[i];
  // Nested evaluation of value and slope, each partial sum stored in single
  // precision.
  float sp = t * table.d[i];
  float s = table.c[i] + sp;
  sp = s + sp;
  s = t * s + table.b[i];
  sp = t * sp + s;
  s = t * s + table.y[i];
  const float y2 = 2.0f * table.c[i] + 6.0f * table.d[i] * t;
  return {s, sp, y2 / std::pow(1.0f + sp * sp, 1.5f)};
}

}  // namespace ringfocus
