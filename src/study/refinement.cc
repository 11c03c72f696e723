/*
 * Searches around the grid's best design, with a callback that scores each trial point and keeps
 * the best so far in the result.
 */
#include "study/refinement.h"

#include "design/numeric/compass_search.h"

namespace ringfocus::study {
namespace {

constexpr double kFirstStep = 0.5;        // in grid steps
// Nine halvings of the first step lead here.
constexpr double kLastStep = 1.0 / 1024;  // about a thousandth of a step
constexpr int kMostEvaluations = 2000;

}  // namespace

// `bestIndex` counts along y fastest: with ny = 5, index 13 starts the search at (2, 3).
Refinement refineBest(const DesignEvaluator& evaluator, const StudyGrid& grid,
                      const DesignResult& gridBest, std::int64_t bestIndex) {
  Refinement out{gridBest, 0};
  const int dims = grid.dimensions();
  // Nothing is ranged, so the grid best stands with 0 evaluations.
  if (dims == 0) return out;
  SolvedGeometry geometry;
  // Grid coordinates of the grid best, and their bounds.
  const CompassPoint start{static_cast<double>(bestIndex / grid.ny()),
                           static_cast<double>(bestIndex % grid.ny())};
  const CompassPoint hi{static_cast<double>(grid.nx() - 1),
                        static_cast<double>(grid.ny() - 1)};
  out.evaluations =
      compassSearch(start, hi, dims, {kFirstStep, kLastStep, kMostEvaluations},
                    [&](double i, double j) {
                      const DesignResult r =
                          evaluator.evaluate(grid.pointBetween(i, j), geometry);
                      // Trials must beat the best so far, not just the grid best; an unusable one
                      // never replaces it.
                      if (!usableDesign(r) || !betterDesign(r, out.best))
                        return false;
                      out.best = r;
                      return true;
                    })
          .evaluations;
  return out;
}

}  // namespace ringfocus::study
