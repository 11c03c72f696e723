/*
 * Turns a data range into round axis numbers. Both roundTicks and roundRange first repair the
 * range with widened, then take a step from roundStep; the former lists multiples of the step
 * inside the range, the latter moves the ends outwards to such multiples.
 */
#include "svg/round_ticks.h"

#include <cmath>
#include <cstdio>

namespace ringfocus::view {
namespace {

Range widened(Range r) {
  if (!std::isfinite(r.lo) || !std::isfinite(r.hi)) return {0, 1};
  if (r.hi < r.lo) std::swap(r.lo, r.hi);
  // Too narrow for a usable step: {3, 3} becomes {2.85, 3.15}.
  if (r.hi - r.lo <= 1e-12 * std::max(1.0, std::fabs(r.lo))) {
    const double half = r.lo == 0 ? 0.5 : std::fabs(r.lo) * 0.05;
    return {r.lo - half, r.lo + half};
  }
  return r;
}

double roundStep(double span, int target) {
  const double raw = span / std::max(target, 1);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  // Span 10 with target 6 gives raw 1.67 and so step 2. The factor 0.999 keeps rounding errors
  // from pushing an exact fit up to the next step.
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * power >= raw * 0.999) return m * power;
  }
  return 10 * power;
}

int decimalsOf(double step) {
  // The 1e-9 guards exact powers of ten, whose logarithm may come out slightly low and add a
  // digit.
  const int d = static_cast<int>(-std::floor(std::log10(step) + 1e-9));
  return d > 0 ? d : 0;
}

}  // namespace

Ticks roundTicks(Range range, int target) {
  const Range r = widened(range);
  Ticks t;
  t.step = roundStep(r.span(), target);
  // Lets a tick that rounding puts just past an end still count.
  const double tolerance = t.step * 1e-9;
  t.first = std::ceil((r.lo - tolerance) / t.step) * t.step;
  t.count =
      static_cast<int>(std::floor((r.hi + tolerance - t.first) / t.step)) + 1;
  t.decimals = decimalsOf(t.step);
  return t;
}

Range roundRange(Range range, int target) {
  const Range r = widened(range);
  const double step = roundStep(r.span(), target);
  const double tolerance = step * 1e-9;
  return {std::floor((r.lo + tolerance) / step) * step,
          std::ceil((r.hi - tolerance) / step) * step};
}

std::string tickLabel(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s(text);
  if (s.starts_with('-') && s.find_first_not_of("-0.") == std::string::npos) {
    s.erase(0, 1);
  }
  return s;
}

}  // namespace ringfocus::view
