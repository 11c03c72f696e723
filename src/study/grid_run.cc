/*
 * Evaluates every point of a grid in blocks and gathers the results into one GridOutcome. The
 * first callback runs on the workers and writes only to its block; the second takes finished
 * blocks in grid order and alone touches the outcome, the sink and the progress, so it needs no
 * lock. judgementCounts then pairs the tallies with their warning texts.
 */
#include "study/grid_run.h"

#include "report/design_lines.h"
#include "workers/table_workers.h"

namespace ringfocus::study {
namespace {

// A design costs some 30 to 50 us: a worker for every 64 designs, blocks of
// at least 16.
constexpr std::int64_t kDesignsPerWorker = 64;
constexpr std::int64_t kFewestPerBlock = 16;

struct GridBlock {
  std::vector<DesignResult> results;
  SolvedGeometry geometry;  // the workers' scratch
};

}  // namespace

GridOutcome runGrid(const DesignEvaluator& evaluator, const StudyGrid& grid,
                    int workers, const DesignSink& sink,
                    const ProgressSink& progress) {
  GridOutcome outcome;
  const std::int64_t total = grid.size();
  outcome.cells.resize(static_cast<std::size_t>(total));
  tableInBlocks<GridBlock>(
      workersFor(workers, total, kDesignsPerWorker), total, kFewestPerBlock,
      [&](std::int64_t first, std::int64_t last, GridBlock& block) {
        // Delivery finds results by k - first, so the vector must start empty even if the block
        // has served before.
        block.results.clear();
        for (std::int64_t k = first; k <= last; ++k) {
          block.results.push_back(
              evaluator.evaluate(grid.point(k - 1), block.geometry));
        }
      },
      [&](std::int64_t first, std::int64_t last, GridBlock& block) {
        for (std::int64_t k = first; k <= last; ++k) {
          const DesignResult& r =
              block.results[static_cast<std::size_t>(k - first)];
          // Blocks count designs from 1 with both ends included, the grid from 0: a block from 17
          // to 32 covers indices 16 to 31.
          const std::int64_t index = k - 1;
          outcome.cells[static_cast<std::size_t>(index)] = {
              r.spilloverDb,       r.taperDb, r.totalDb,
              r.efficiencyPercent, r.fault,   designWarningLine(r) != nullptr};
          // The fault's value is the array index, so kDesignFaults must exceed the largest
          // DesignFault.
          ++outcome.faultCounts[static_cast<int>(r.fault)];
          outcome.unsoundCount += r.unsound ? 1 : 0;
          outcome.insideSubreflectorCount +=
              r.hazards.insideSubreflector ? 1 : 0;
          outcome.raysThroughFeedCount += r.hazards.raysThroughFeed ? 1 : 0;
          outcome.raysNearFeedCount += r.hazards.raysNearFeed ? 1 : 0;
          outcome.unwarnedCount += designWarningLine(r) == nullptr ? 1 : 0;
          // The first usable design becomes best unopposed; if there is none, best stays empty and
          // bestIndex stays -1, which bestOnEdges takes as no best.
          if (usableDesign(r) &&
              (!outcome.best || betterDesign(r, *outcome.best))) {
            outcome.best = r;
            outcome.bestIndex = index;
          }
          // Called for every design, faulty ones too, and without a test, so it must hold a
          // callable; progress may be empty.
          sink(index, r);
        }
        // As blocks count from 1, last is also the number of designs delivered so far.
        if (progress) progress(last, total);
      });
  return outcome;
}

std::vector<std::pair<std::string, std::int64_t>> judgementCounts(
    const GridOutcome& o) {
  // Leaves out the first character of each warning line.
  auto text = [](std::string_view line) { return std::string(line.substr(1)); };
  return {{text(report::kUnsoundWarning), o.unsoundCount},
          {text(report::feedWarning(FeedHazard::kInsideSubreflector)),
           o.insideSubreflectorCount},
          {text(report::feedWarning(FeedHazard::kRaysThroughFeed)),
           o.raysThroughFeedCount},
          {text(report::feedWarning(FeedHazard::kRaysNearFeed)),
           o.raysNearFeedCount}};
}

}  // namespace ringfocus::study
