// The best design between the grid points: a compass search from the grid
// best over the ranged quantities, within the ranges, that halves its step
// until it is a thousandth of the grid's, where the float kernels' noise
// (near 1e-4 dB) is reached.
#pragma once

#include "study/design_evaluation.h"
#include "study/study_grid.h"

namespace ringfocus::study {

struct Refinement {
  DesignResult best;  // never worse than the grid best
  int evaluations = 0;
};

// `gridBest` is the grid's best design, at grid index `bestIndex`.
Refinement refineBest(const DesignEvaluator& evaluator, const StudyGrid& grid,
                      const DesignResult& gridBest, std::int64_t bestIndex);

}  // namespace ringfocus::study
