/*
 * Looks between the grid points for a design better than the grid's best: it tries the neighbours
 * at distance h, moves to the best of them, and halves h when none improves. The search runs in
 * grid coordinates, which pointBetween turns into a design to evaluate. It starts from the grid
 * best and accepts only usable improvements, so its result is never worse.
 */
#include "study/refinement.h"

#include <algorithm>
#include <array>

namespace ringfocus::study {
namespace {

constexpr double kFirstStep = 0.5;        // in grid steps
constexpr double kLastStep = 1.0 / 1024;  // about a thousandth of a step
constexpr int kMostEvaluations = 2000;

}  // namespace

Refinement refineBest(const DesignEvaluator& evaluator, const StudyGrid& grid,
                      const DesignResult& gridBest, std::int64_t bestIndex) {
  Refinement out{gridBest, 0};
  const int dims = grid.dimensions();
  if (dims == 0) return out;
  SolvedGeometry geometry;
  // Grid coordinates of the point reached, and their bounds.
  double ci = static_cast<double>(bestIndex / grid.ny());
  double cj = static_cast<double>(bestIndex % grid.ny());
  const double hiI = static_cast<double>(grid.nx() - 1);
  const double hiJ = static_cast<double>(grid.ny() - 1);
  // The eight neighbours in two dimensions, two in one.
  static constexpr std::array<std::array<int, 2>, 8> kMoves = {
      {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
  const int moves = dims == 2 ? 8 : 2;
  double h = kFirstStep;
  // The limit is read between rounds, so eight moves begun at 1999 evaluations end at 2007.
  while (h >= kLastStep && out.evaluations < kMostEvaluations) {
    bool moved = false;
    double bestI = ci, bestJ = cj;
    for (int m = 0; m < moves; ++m) {
      const double i = std::clamp(ci + kMoves[m][0] * h, 0.0, hiI);
      const double j = std::clamp(cj + kMoves[m][1] * h, 0.0, hiJ);
      // A move clamped back onto the centre would repeat a known result.
      if (i == ci && j == cj) continue;
      const DesignResult r =
          evaluator.evaluate(grid.pointBetween(i, j), geometry);
      ++out.evaluations;
      if (usableDesign(r) && betterDesign(r, out.best)) {
        out.best = r;
        bestI = i;
        bestJ = j;
        moved = true;
      }
    }
    if (moved) {
      ci = bestI;
      cj = bestJ;
    } else {
      h /= 2;
    }
  }
  return out;
}

}  // namespace ringfocus::study
