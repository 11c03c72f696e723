// The row count of a table typed as start, stop and step, shared by the
// machining table, the loss sweep and the pattern tables.
#pragma once

#include <cmath>
#include <cstdint>

namespace ringfocus {

// Row-by-row tables refuse ranges beyond this many rows, so that no answer
// can keep the program busy for hours or fill the disk.
inline constexpr std::int64_t kMaxTableRows = 1000000;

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

}  // namespace ringfocus
