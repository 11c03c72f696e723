#include "view/lobe_search.h"

#include <cmath>

namespace ringfocus::view {
namespace {

constexpr double kHalfPowerDb = 3;
// Refined until the bracket is this share of the grid step: far below the
// resolution of any printed mark.
constexpr double kRefineShare = 1e-6;

// Golden-section search for the extremum of f inside [a, b]; `sign` +1
// finds a maximum, -1 a minimum.
LobePoint goldenSection(const std::function<double(double)>& f, double a,
                        double b, double sign, double tolerance) {
  const double g = (std::sqrt(5.0) - 1) / 2;
  double c = b - g * (b - a), d = a + g * (b - a);
  double fc = sign * f(c), fd = sign * f(d);
  while (b - a > tolerance) {
    if (fc > fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - g * (b - a);
      fc = sign * f(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + g * (b - a);
      fd = sign * f(d);
    }
  }
  const double at = fc > fd ? c : d;
  return {at, f(at)};
}

}  // namespace

std::optional<Lobes> findLobes(const std::function<double(double)>& levelDb,
                               double step, double limit) {
  const double axis = levelDb(0);
  if (!std::isfinite(axis) || !(step > 0)) return std::nullopt;
  const auto relative = [&](double x) { return levelDb(x) - axis; };
  const double tolerance = kRefineShare * step;
  // Out to the half-power point, then bisection between the grid points.
  double x = 0, level = 0;
  for (;;) {
    const double next = x + step;
    if (next > limit) return std::nullopt;
    const double nextLevel = relative(next);
    if (std::isnan(nextLevel)) return std::nullopt;
    if (nextLevel <= -kHalfPowerDb) break;
    x = next;
    level = nextLevel;
  }
  Lobes lobes;
  double lo = x, hi = x + step;
  while (hi - lo > tolerance) {
    const double mid = (lo + hi) / 2;
    (relative(mid) > -kHalfPowerDb ? lo : hi) = mid;
  }
  lobes.halfPower = (lo + hi) / 2;
  // Down to the first minimum and up to the next maximum, each bracketed by
  // the grid points either side of the turning one.
  x += step;
  level = relative(x);
  for (double sign : {-1.0, 1.0}) {
    for (;;) {
      const double next = x + step;
      if (next > limit) return lobes;
      const double nextLevel = relative(next);
      if (std::isnan(nextLevel)) return lobes;
      if (sign * nextLevel < sign * level) break;
      x = next;
      level = nextLevel;
    }
    const LobePoint turn = goldenSection(relative, std::max(0.0, x - step),
                                         x + step, sign, tolerance);
    (sign < 0 ? lobes.firstNull : lobes.firstSidelobe) = turn;
    x += step;
    level = relative(x);
  }
  return lobes;
}

}  // namespace ringfocus::view
