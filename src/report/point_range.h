// The points of a profile export: typed as start diameter, stop diameter
// and point count, evenly spaced in diameter.
#pragma once

#include <cstdint>

namespace ringfocus {

struct PointRange {
  float start = 0;
  float stop = 0;
  std::int32_t count = 0;  // zero or less: no points
  float step = 0;          // (stop - start)/(count - 1); 0 for one point
};

// The range from its typed values, step included.
PointRange pointRange(float start, float stop, std::int32_t count);

// Radius of point i (from 1): ((i - 1)*step + start)/2, the diameter stored
// in single precision first. A single point lies at the start diameter.
float pointRadius(const PointRange& range, std::int32_t i);

}  // namespace ringfocus
