// What a pattern chart marks, found from a table's rows alone: its own
// maximum, the points 3 dB below it on either side, the beamwidth between
// them and the first sidelobe on either side. The tests' reference for the
// marks the viewer computes.
#pragma once

#include <optional>
#include <vector>

#include "svg/svg_canvas.h"

namespace ringfocus::view {

struct PatternMarks {
  std::optional<Point> peak;  // the largest level (first of equals)
  // Where the level crosses 3 dB below the peak, between rows by linear
  // interpolation; missing when the table stops above that level.
  std::optional<double> leftHalfPower, rightHalfPower;
  // Between the two crossings, or twice the one-sided width when the
  // table starts at its maximum; missing otherwise.
  std::optional<double> beamwidth;
  bool beamwidthFromOneSide = false;
  // The row of the first local maximum past the first null on each side.
  std::optional<Point> leftSidelobe, rightSidelobe;
};

// Rows as (abscissa, level in dB) in table order, abscissae ascending; a
// level that is not finite (a missing field) breaks the searches there.
PatternMarks findPatternMarks(const std::vector<Point>& rows);

}  // namespace ringfocus::view
