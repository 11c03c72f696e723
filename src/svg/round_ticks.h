// Axis ranges and tick marks at round values: steps of 1, 2 or 5 times a
// power of ten.
#pragma once

#include <string>

namespace ringfocus::view {

struct Range {
  double lo = 0, hi = 1;
  double span() const { return hi - lo; }
};

struct Ticks {
  double first = 0;  // first tick, a multiple of step, >= range.lo
  double step = 1;
  int count = 0;
  int decimals = 0;  // digits after the point that show the step
  double at(int i) const { return first + i * step; }
};

// The round step that puts about `target` ticks on the range, and the
// ticks inside it. A range of zero width is widened first.
Ticks roundTicks(Range range, int target = 6);

// The range widened to the nearest round ticks outside it (an empty or
// degenerate range becomes one of width 1 about its value).
Range roundRange(Range range, int target = 6);

// A tick value with the tick's decimals; never "-0".
std::string tickLabel(double value, int decimals);

}  // namespace ringfocus::view
