#include "view/pattern_marks.h"

#include <cmath>

namespace ringfocus::view {
namespace {

constexpr double kHalfPowerDb = 3.0;

bool finite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Walks from the peak in direction `dir` (+1 or -1): the 3 dB crossing
// and the first sidelobe on that side.
void searchSide(const std::vector<Point>& rows, std::size_t peak, int dir,
                std::optional<double>& crossing,
                std::optional<Point>& sidelobe) {
  const double threshold = rows[peak].y - kHalfPowerDb;
  const auto n = static_cast<long>(rows.size());
  long i = static_cast<long>(peak);
  auto at = [&](long k) { return rows[static_cast<std::size_t>(k)]; };
  // Down the main lobe to its null.
  for (; i + dir >= 0 && i + dir < n; i += dir) {
    const Point here = at(i), next = at(i + dir);
    if (!finite(next)) return;
    if (!crossing && next.y <= threshold) {
      const double f = (here.y - threshold) / (here.y - next.y);
      crossing = here.x + f * (next.x - here.x);
    }
    if (next.y > here.y) break;
  }
  if (!crossing) return;
  // Up from the null to the sidelobe's top, which must be followed by a
  // lower row to be a maximum.
  for (; i + dir >= 0 && i + dir < n; i += dir) {
    const Point here = at(i), next = at(i + dir);
    if (!finite(next)) return;
    if (next.y < here.y) {
      sidelobe = here;
      return;
    }
  }
}

}  // namespace

PatternMarks findPatternMarks(const std::vector<Point>& rows) {
  PatternMarks marks;
  std::size_t peak = rows.size();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (finite(rows[i]) && (peak == rows.size() || rows[i].y > rows[peak].y)) {
      peak = i;
    }
  }
  if (peak == rows.size()) return marks;
  marks.peak = rows[peak];
  searchSide(rows, peak, +1, marks.rightHalfPower, marks.rightSidelobe);
  searchSide(rows, peak, -1, marks.leftHalfPower, marks.leftSidelobe);
  if (marks.leftHalfPower && marks.rightHalfPower) {
    marks.beamwidth = *marks.rightHalfPower - *marks.leftHalfPower;
  } else if (peak == 0 && marks.rightHalfPower) {
    marks.beamwidth = 2 * (*marks.rightHalfPower - rows[0].x);
    marks.beamwidthFromOneSide = true;
  }
  return marks;
}

}  // namespace ringfocus::view
