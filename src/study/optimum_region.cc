/*
 * Judges how sharp a grid's best design is from the finished cell summaries, with no new
 * evaluation. The region and the ranking count the same usable cells, and the region and the edge
 * test share one list of ranged axes, x before y. A grid index is the x row times ny plus the y
 * row.
 */
#include "study/optimum_region.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ringfocus::study {
namespace {

// The finite test matters: a NaN total compares false with the margin's limit and would be counted
// in the region, and it would upset the ranking's order.
bool usableCell(const CellSummary& c) {
  return !c.warned && std::isfinite(c.totalDb);
}

std::vector<AxisKind> rangedKinds(const StudyGrid& grid) {
  std::vector<AxisKind> kinds;
  if (grid.dimensions() >= 1) kinds.push_back(grid.xKind());
  if (grid.dimensions() >= 2) kinds.push_back(grid.yKind());
  return kinds;
}

}  // namespace

int justifiedDecimals(double extent) {
  // Written as a negation so that NaN also gives 0.
  if (!(extent > 0) || !std::isfinite(extent)) return 0;
  // An extent of 0.02 gives 1.7, rounded up to 2 decimals; 30 gives -1.5, held at 0.
  return std::max(0, static_cast<int>(std::ceil(-std::log10(extent))));
}

OptimumRegion regionWithin(const StudyGrid& grid, const GridOutcome& outcome,
                           double bestTotalDb, double marginDb) {
  OptimumRegion region{marginDb, 0, {}};
  for (AxisKind kind : rangedKinds(grid)) {
    // The limits start inverted, so the first design counted sets both.
    region.axes.push_back({kind, INFINITY, -INFINITY, 0});
  }
  for (std::int64_t k = 0; k < grid.size(); ++k) {
    const CellSummary& c = outcome.cells[static_cast<std::size_t>(k)];
    if (!usableCell(c) || c.totalDb < bestTotalDb - marginDb) continue;
    ++region.designs;
    const DesignPoint p = grid.point(k);
    for (AxisExtent& a : region.axes) {
      const double v = p[static_cast<int>(a.kind)];
      a.lo = std::min(a.lo, v);
      a.hi = std::max(a.hi, v);
    }
  }
  for (AxisExtent& a : region.axes) {
    // A region one row wide, or empty with its limits still infinite, takes the grid step instead.
    const double width = region.designs > 0 ? a.hi - a.lo : 0;
    a.decimals = justifiedDecimals(
        width > 0 ? width : std::abs(grid.axis(a.kind).spacing()));
  }
  return region;
}

std::vector<EdgeOfRange> bestOnEdges(const StudyGrid& grid,
                                     std::int64_t bestIndex) {
  std::vector<EdgeOfRange> edges;
  if (bestIndex < 0) return edges;
  const std::int64_t at[2] = {bestIndex / grid.ny(), bestIndex % grid.ny()};
  const std::int64_t rows[2] = {grid.nx(), grid.ny()};
  const std::vector<AxisKind> kinds = rangedKinds(grid);
  for (std::size_t d = 0; d < kinds.size(); ++d) {
    // A single row would be both first and last.
    if (rows[d] < 2) continue;
    if (at[d] == 0) edges.push_back({kinds[d], -1});
    if (at[d] == rows[d] - 1) edges.push_back({kinds[d], +1});
  }
  return edges;
}

std::vector<std::int64_t> rankedDesigns(const GridOutcome& outcome,
                                        std::size_t count) {
  std::vector<std::int64_t> usable;
  for (std::size_t k = 0; k < outcome.cells.size(); ++k) {
    if (usableCell(outcome.cells[k]))
      usable.push_back(static_cast<std::int64_t>(k));
  }
  const std::size_t n = std::min(count, usable.size());
  auto higher = [&](std::int64_t a, std::int64_t b) {
    const float ta = outcome.cells[static_cast<std::size_t>(a)].totalDb;
    const float tb = outcome.cells[static_cast<std::size_t>(b)].totalDb;
    // The index settles ties because partial_sort is not stable.
    return ta != tb ? ta > tb : a < b;
  };
  std::partial_sort(usable.begin(),
                    usable.begin() + static_cast<std::ptrdiff_t>(n),
                    usable.end(), higher);
  usable.resize(n);
  return usable;
}

}  // namespace ringfocus::study
