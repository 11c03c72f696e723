// How well a study pins its best down: the grid designs that lose less
// than a given amount against the best and the extent they span along each
// range, the digits that extent justifies, whether the best sits on the
// edge of a range, and the best designs of the grid in order.
#pragma once

#include <cstdint>
#include <vector>

#include "study/design_evaluation.h"
#include "study/grid_run.h"
#include "study/study_grid.h"

namespace ringfocus::study {

struct AxisSpan {
  AxisKind kind;
  double lo, hi;  // the lowest and highest grid value in the region
};

struct NearBest {
  double withinDb;              // the loss against the best allowed
  std::int64_t designs = 0;     // grid designs without a warning in it
  std::vector<AxisSpan> spans;  // one per range, x first
};

// The grid designs without a warning whose total is above
// bestTotalDb - withinDb.
NearBest nearBest(const StudyGrid& grid, const GridOutcome& outcome,
                  double bestTotalDb, double withinDb);

// Decimals that show a value known to within `width` (a region's extent,
// at least one grid step `step`): its last digit about a tenth of it.
int justifiedDecimals(double width, double step);

// The decimals of a grid step (0.25: 2), at most six: enough to print each
// value of its range as written.
int stepDecimals(double step);

struct RangeEdge {
  AxisKind kind;
  bool upper;  // the range's last value, else its first
  float value;
};

// The ranges at whose first or last value the best lies (within a quarter
// of a step).
std::vector<RangeEdge> edgesReached(const StudyGrid& grid,
                                    const DesignResult& best);

// The grid indices of the `count` best designs without a warning, best
// first (ties by index).
std::vector<std::int64_t> bestIndices(const GridOutcome& outcome,
                                      std::size_t count);

}  // namespace ringfocus::study
