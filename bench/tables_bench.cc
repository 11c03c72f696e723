// The longest tables as the dialog makes them: computed, laid out and
// written to the console (buffered, to /dev/null) and to the report file on
// disk, on one worker thread and on as many as the process has CPUs.
#include <benchmark/benchmark.h>

#include "bench_dialog.h"
#include "dialog/feed_dialog.h"
#include "dialog/pattern_dialog.h"

namespace ringfocus::bench {
namespace {

void rows(benchmark::State& state, int count) {
  state.counters["per_row"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
}

// 2001 rows, 0 to 20 degrees, with the directivity block; the report on
// disk (first argument 1) or in memory (0), on one worker thread (second
// argument 1) or on every CPU (0).
void BM_AngularTable2001(benchmark::State& state) {
  SectionRunner runner(state.range(0) != 0, static_cast<int>(state.range(1)));
  DialogMemory memory = typicalMemory();
  for (auto _ : state)
    runner.run(&runAnglePattern, memory, "y\n10\n4\n0 20 0.01\nn\n");
  rows(state, 2001);
}
BENCHMARK(BM_AngularTable2001)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// 2001 rows of U from 0 to 20, normalised to their peak.
void BM_USpaceTable2001(benchmark::State& state) {
  SectionRunner runner(true, static_cast<int>(state.range(0)));
  DialogMemory memory = typicalMemory();
  for (auto _ : state) {
    memory.patterns.uPeak = -5000.0f;
    runner.run(&runUSpacePattern, memory, "y\n0 20 0.01\n");
  }
  rows(state, 2001);
}
BENCHMARK(BM_USpaceTable2001)
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// 201 beamwidths from 20 to 220 degrees at level 10 dB.
void BM_LossSweep201(benchmark::State& state) {
  SectionRunner runner(true, static_cast<int>(state.range(0)));
  DialogMemory memory = typicalMemory();
  for (auto _ : state)
    runner.run(&sweepIllumination, memory, "y\n1\n10\n20 220 1\n");
  rows(state, 201);
}
BENCHMARK(BM_LossSweep201)
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ringfocus::bench
