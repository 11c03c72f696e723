// How sharp the best design is: the grid's designs that lose less than a
// margin against the best, the extent of each range they span, the digits
// that extent justifies, whether the best stands on the edge of a range,
// and the designs ranked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "study/grid_run.h"
#include "study/study_grid.h"

namespace ringfocus::study {

struct AxisExtent {
  AxisKind kind;
  double lo, hi;  // the extreme grid values within the margin
  int decimals;   // the digits the extent justifies for the best's value
};

struct OptimumRegion {
  double marginDb;
  std::int64_t designs = 0;      // usable designs within the margin
  std::vector<AxisExtent> axes;  // the ranged quantities, x first
};

// The usable designs whose total is within marginDb of bestTotalDb.
OptimumRegion regionWithin(const StudyGrid& grid, const GridOutcome& outcome,
                           double bestTotalDb, double marginDb);

// Decimals for a value known to within `extent` (the region's width, or
// the grid step when the region is one design wide): the first digit that
// changes across it.
int justifiedDecimals(double extent);

// The ranges whose first (-1) or last (+1) value holds the grid best, with
// which edge; empty when the best lies inside every range.
struct EdgeOfRange {
  AxisKind kind;
  int side;
};
std::vector<EdgeOfRange> bestOnEdges(const StudyGrid& grid,
                                     std::int64_t bestIndex);

// Grid indices of up to `count` usable designs in order of falling total,
// ties in grid order.
std::vector<std::int64_t> rankedDesigns(const GridOutcome& outcome,
                                        std::size_t count);

}  // namespace ringfocus::study
