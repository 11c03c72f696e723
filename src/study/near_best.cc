/*
 * Works on a finished grid run to tell how firmly its best is fixed. nearBest collects the region
 * around the best, whose extent justifiedDecimals can turn into digits to print; edgesReached
 * compares the best's own point, which need not be a grid point, with the ends of its ranges;
 * bestIndices ranks the cells. Cells with a warning count in neither the region nor the ranking.
 */
#include "study/near_best.h"

#include <algorithm>
#include <cmath>

namespace ringfocus::study {

NearBest nearBest(const StudyGrid& grid, const GridOutcome& outcome,
                  double bestTotalDb, double withinDb) {
  NearBest out{withinDb, 0, {}};
  std::vector<AxisKind> kinds;
  for (int d = 0; d < grid.dimensions(); ++d) {
    kinds.push_back(d == 0 ? grid.xKind() : grid.yKind());
    // Starts inside out so that the first design found sets both ends; if none is found the span
    // stays infinite.
    out.spans.push_back({kinds.back(), INFINITY, -INFINITY});
  }
  const double floor = bestTotalDb - withinDb;
  for (std::size_t k = 0; k < outcome.cells.size(); ++k) {
    const CellSummary& c = outcome.cells[k];
    // The negated test also drops a NaN total. A design that loses exactly withinDb is left out.
    if (c.warned || !(c.totalDb > floor)) continue;
    ++out.designs;
    const DesignPoint p = grid.point(static_cast<std::int64_t>(k));
    for (std::size_t d = 0; d < kinds.size(); ++d) {
      const double v = p[static_cast<int>(kinds[d])];
      out.spans[d].lo = std::min(out.spans[d].lo, v);
      out.spans[d].hi = std::max(out.spans[d].hi, v);
    }
  }
  return out;
}

int justifiedDecimals(double width, double step) {
  // A region one design wide has width 0, and the step then takes over.
  const double known = std::max(std::fabs(width), std::fabs(step));
  if (!(known > 0) || !std::isfinite(known)) return 4;
  // A known width of 0.25 gives -log10(0.025) = 1.6, rounded up to 2; one of 300 gives -1, which
  // the clamp lifts to 0.
  const int decimals = static_cast<int>(std::ceil(-std::log10(known / 10)));
  return std::clamp(decimals, 0, 6);
}

int stepDecimals(double step) {
  const double s = std::fabs(step);
  for (int k = 0; k < 6; ++k) {
    const double scaled = s * std::pow(10.0, k);
    // The relative tolerance absorbs single precision: a step of 0.025 fails at 0.25 and 2.5 and
    // passes at 25, giving 3. A zero step passes at once with 0.
    if (std::fabs(scaled - std::round(scaled)) <= 1e-4 * scaled) return k;
  }
  return 6;
}

std::vector<RangeEdge> edgesReached(const StudyGrid& grid,
                                    const DesignResult& best) {
  std::vector<RangeEdge> out;
  for (int d = 0; d < grid.dimensions(); ++d) {
    const AxisKind kind = d == 0 ? grid.xKind() : grid.yKind();
    const StudyAxis& a = grid.axis(kind);
    const std::int64_t n = d == 0 ? grid.nx() : grid.ny();
    const double v = best.point[static_cast<int>(kind)];
    // The refinement stops short of a bound the optimum lies beyond by a
    // small part of a step; a quarter step tells it from an inner optimum.
    const double slack = std::fabs(a.step) / 4;
    const float first = a.at(0), last = a.at(n - 1);
    // With a step of 0.1 the slack is 0.025, so 2.98 counts as the edge 3.0 and 2.95 does not. A
    // range of one value can report both edges.
    if (std::fabs(v - first) <= slack) out.push_back({kind, false, first});
    if (std::fabs(v - last) <= slack) out.push_back({kind, true, last});
  }
  return out;
}

std::vector<std::int64_t> bestIndices(const GridOutcome& outcome,
                                      std::size_t count) {
  std::vector<std::int64_t> usable;
  for (std::size_t k = 0; k < outcome.cells.size(); ++k) {
    const CellSummary& c = outcome.cells[k];
    // A NaN total would break the strict ordering that partial_sort needs.
    if (!c.warned && std::isfinite(c.totalDb)) {
      usable.push_back(static_cast<std::int64_t>(k));
    }
  }
  const std::size_t n = std::min(count, usable.size());
  // Only the first n places are put in order; the resize below drops the rest.
  std::partial_sort(usable.begin(), usable.begin() + static_cast<long>(n),
                    usable.end(), [&](std::int64_t a, std::int64_t b) {
                      const float ta = outcome.cells[a].totalDb;
                      const float tb = outcome.cells[b].totalDb;
                      return ta != tb ? ta > tb : a < b;
                    });
  usable.resize(n);
  return usable;
}

}  // namespace ringfocus::study
