// Every design of a study's grid on the worker threads, delivered in grid
// order on the calling thread, so that what is written from them does not
// depend on the number of workers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "study/design_evaluation.h"
#include "study/study_grid.h"

namespace ringfocus::study {

// What the pictures need of each design, kept for the whole grid (24 bytes
// a design).
struct CellSummary {
  float spilloverDb, taperDb, totalDb, efficiencyPercent;
  DesignFault fault;
  bool warned;  // any warning, the design check's or the judgement's
};

inline constexpr int kDesignFaults = 8;  // DesignFault values

struct GridOutcome {
  std::vector<CellSummary> cells;  // by grid index
  std::optional<DesignResult> best;
  std::int64_t bestIndex = -1;
  std::array<std::int64_t, kDesignFaults> faultCounts{};  // by DesignFault
  // Of the designs that pass the design check: those the full check finds
  // unsound, and those of each feed hazard (a design may have several).
  std::int64_t unsoundCount = 0;
  std::int64_t insideSubreflectorCount = 0, raysThroughFeedCount = 0,
               raysNearFeedCount = 0;
  std::int64_t unwarnedCount = 0;  // designs without any warning
};

// The warnings beyond the design check's, each with the designs it takes,
// in the order a design is warned of them.
std::vector<std::pair<std::string, std::int64_t>> judgementCounts(
    const GridOutcome& outcome);

// Called in grid order with each design; `done` and `total` for progress.
using DesignSink = std::function<void(std::int64_t index, const DesignResult&)>;
using ProgressSink = std::function<void(std::int64_t done, std::int64_t total)>;

GridOutcome runGrid(const DesignEvaluator& evaluator, const StudyGrid& grid,
                    int workers, const DesignSink& sink,
                    const ProgressSink& progress);

}  // namespace ringfocus::study
