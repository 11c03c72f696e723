// Tables typed as start, stop and step: how many rows they have and where
// each row lies. Shared by the machining table, the loss sweep and the
// pattern tables.
#pragma once

#include <cmath>
#include <cstdint>

namespace ringfocus {

// Row-by-row tables refuse ranges beyond this many rows, so that no answer
// can keep the program busy for hours or fill the disk.
inline constexpr std::int64_t kMaxTableRows = 1000000;
// A U-space table is written only once its peak is known, so all its rows
// are held at once: it refuses ranges beyond this many.
inline constexpr std::int64_t kMaxUSpaceRows = 2001;

// The row counts are trunc(quotient + offset): a quotient just short of a
// whole number still reaches the stop value.
inline constexpr float kMachiningRowOffset = 1.3f;
inline constexpr float kTableRowOffset = 1.4f;  // sweeps and patterns

// trunc((stop - start)/step + offset), formed in double precision from the
// single-precision values without rounding in between. 0 when the quotient
// is not finite or the count is below 1; never more than kMaxTableRows + 1,
// so a caller can tell a range that is too long.
inline std::int64_t tableRows(float start, float stop, float step,
                              float offset) {
  double count = (static_cast<double>(stop) - static_cast<double>(start)) /
                     static_cast<double>(step) +
                 static_cast<double>(offset);
  // A zero step gives an infinite or NaN quotient: no rows.
  if (!std::isfinite(count) || count < 1.0) return 0;
  if (count > static_cast<double>(kMaxTableRows + 1)) return kMaxTableRows + 1;
  return static_cast<std::int64_t>(count);
}

// The abscissa of row `row` (from 1): (row - 1)*step + start in single
// precision.
inline float rowAbscissa(std::int64_t row, float start, float step) {
  return static_cast<float>(row - 1) * step + start;
}

}  // namespace ringfocus
