// ringfocus-study on a 201 x 201 grid (40,401 designs) with a cos^n(θ/2)
// feed: the grid alone on one worker and on every CPU, and the whole study
// with its CSV, JSON, page and answers file on disk. The figure to read is
// designs_per_second: on one worker it is the designs per second per core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "study/design_evaluation.h"
#include "study/grid_run.h"
#include "study/study_file.h"
#include "study/study_grid.h"
#include "study/study_run.h"
#include "workers/table_workers.h"

namespace ringfocus::bench {
namespace {

// F 8, D 20: Ds 1 to 5 and f/D 0.3 to 1.3 in 201 steps each.
constexpr const char* kStudy201 =
    "units = \"m\"\n"
    "focal_length = 8.0\n"
    "diameter = 20.0\n"
    "subreflector_diameter = { from = 1.0, to = 5.0, step = 0.02 }\n"
    "effective_f_over_d = { from = 0.3, to = 1.3, step = 0.005 }\n"
    "frequency_ghz = 10.0\n"
    "surface_rms = 0.0003\n"
    "[feed]\n"
    "beamwidth = 60.0\n"
    "level = 10.0\n";

const study::StudyFile& study201() {
  static const study::StudyFile study =
      study::parseStudyFile(kStudy201, "bench.toml");
  return study;
}

// Arg: workers, 0 for every CPU the process may use.
int workersOf(const benchmark::State& state) {
  std::ostringstream notes;
  return state.range(0) > 0 ? static_cast<int>(state.range(0))
                            : tableWorkers(nullptr, notes);
}

void BM_StudyGrid201(benchmark::State& state) {
  const study::StudyFile& study = study201();
  const study::DesignEvaluator evaluator(study);
  const study::StudyGrid grid(study);
  const int workers = workersOf(state);
  for (auto _ : state) {
    const study::GridOutcome outcome = study::runGrid(
        evaluator, grid, workers,
        [](std::int64_t, const study::DesignResult&) {},
        [](std::int64_t, std::int64_t) {});
    benchmark::DoNotOptimize(outcome.best);
  }
  state.counters["designs"] = static_cast<double>(grid.size());
  state.counters["workers"] = workers;
  state.counters["designs_per_second"] =
      benchmark::Counter(static_cast<double>(grid.size()),
                         benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StudyGrid201)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The whole study as the program runs it, its outputs written to a
// temporary folder.
void BM_StudyWhole201(benchmark::State& state) {
  const study::StudyFile& study = study201();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "ringfocus-study-bench";
  std::filesystem::create_directories(dir);
  study::RunSettings settings;
  settings.outputDir = dir.string();
  settings.workers = workersOf(state);
  for (auto _ : state) {
    std::ostringstream names;
    study::runStudyFile(study, settings, names);
  }
  std::uintmax_t bytes = 0;
  for (const auto& file : std::filesystem::directory_iterator(dir)) {
    bytes += file.file_size();
  }
  std::filesystem::remove_all(dir);
  state.counters["output_bytes"] = static_cast<double>(bytes);
  state.counters["workers"] = settings.workers;
  state.counters["designs_per_second"] = benchmark::Counter(
      201.0 * 201.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StudyWhole201)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The example study's grid (41 x 43 designs) on one worker, fed by its
// cos^n(theta/2) or by a corrugated horn, at one frequency or over a band
// of three: the band costs a cos^n feed nothing (its illumination does not
// change with the frequency) and a horn its losses at two more.
// Args: the feed (0 cos^n, 1 horn) and the frequencies (1 or 3).
void BM_ExampleStudyBand(benchmark::State& state) {
  std::string text =
      "units = \"m\"\nfocal_length = 8.0\ndiameter = 20.0\n"
      "subreflector_diameter = { from = 1.0, to = 5.0, step = 0.1 }\n"
      "effective_f_over_d = { from = 0.15, to = 1.2, step = 0.025 }\n"
      "surface_rms = 0.0003\n";
  text += state.range(1) == 3 ? "frequencies_ghz = [9.0, 10.0, 11.0]\n"
                              : "frequency_ghz = 10.0\n";
  text += state.range(0) == 1 ? "[feed]\naperture_diameter = 0.12\n"
                                "horn = { flare_half_angle = 15 }\n"
                              : "[feed]\nbeamwidth = 60.0\nlevel = 10.0\n";
  const study::StudyFile study = study::parseStudyFile(text, "bench.toml");
  const study::StudyGrid grid(study);
  for (auto _ : state) {
    // A fresh evaluator each time: a horn's placed feeds are part of the
    // cost.
    const study::DesignEvaluator evaluator(study);
    const study::GridOutcome outcome = study::runGrid(
        evaluator, grid, 1, [](std::int64_t, const study::DesignResult&) {},
        [](std::int64_t, std::int64_t) {});
    benchmark::DoNotOptimize(outcome.best);
  }
  state.counters["designs"] = static_cast<double>(grid.size());
}
BENCHMARK(BM_ExampleStudyBand)
    ->Args({0, 1})
    ->Args({0, 3})
    ->Args({1, 1})
    ->Args({1, 3})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace ringfocus::bench
