// Compass search on a plane of one or two coordinates: from a start, try
// the step's neighbours (two along the first coordinate, or the eight of a
// square in two), move to the best that improves, else halve the step,
// until the step is below its last size or the evaluations are spent.
#pragma once

#include <algorithm>
#include <array>

namespace ringfocus {

struct CompassSearch {
  double firstStep;     // in the coordinates' units
  double lastStep;      // the search stops once the step is below it
  int mostEvaluations;  // the search stops once this many are spent
};

struct CompassPoint {
  double i;
  double j;
};

struct CompassOutcome {
  CompassPoint reached;  // the last point moved to (the start if none)
  int evaluations = 0;
};

// Searches within [0, hi.i] x [0, hi.j] (the second coordinate is held
// where `dimensions` is 1). `tryPoint(i, j)` evaluates a point and returns
// whether it is better than the best so far, which it keeps itself; a
// point clamped onto the one reached is not tried.
template <class TryPoint>
CompassOutcome compassSearch(CompassPoint start, CompassPoint hi,
                             int dimensions, const CompassSearch& search,
                             TryPoint&& tryPoint) {
  static constexpr std::array<std::array<int, 2>, 8> kMoves = {
      {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
  const int moves = dimensions == 2 ? 8 : 2;
  CompassOutcome out{start, 0};
  double h = search.firstStep;
  while (h >= search.lastStep && out.evaluations < search.mostEvaluations) {
    bool moved = false;
    CompassPoint best = out.reached;
    for (int m = 0; m < moves && out.evaluations < search.mostEvaluations;
         ++m) {
      const double i = std::clamp(out.reached.i + kMoves[m][0] * h, 0.0, hi.i);
      const double j = std::clamp(out.reached.j + kMoves[m][1] * h, 0.0, hi.j);
      if (i == out.reached.i && j == out.reached.j) continue;
      ++out.evaluations;
      if (tryPoint(i, j)) {
        best = {i, j};
        moved = true;
      }
    }
    if (moved) {
      out.reached = best;
    } else {
      h /= 2;
    }
  }
  return out;
}

}  // namespace ringfocus
