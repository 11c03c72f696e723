#include "report/point_range.h"

#include "design/table_range.h"

namespace ringfocus {

PointRange pointRange(float start, float stop, std::int32_t count) {
  PointRange range;
  range.start = start;
  range.stop = stop;
  range.count = count;
  // Only a count of two or more spaces points apart; count - 1 cannot
  // overflow then.
  range.step = range.count >= 2 ? (range.stop - range.start) /
                                      static_cast<float>(range.count - 1)
                                : 0.0f;
  return range;
}

float pointRadius(const PointRange& range, std::int32_t i) {
  const float diameter = rowAbscissa(i, range.start, range.step);
  return diameter / 2;
}

}  // namespace ringfocus
