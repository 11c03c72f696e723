// Physical optics of one design: the typical design (F 8, D 20, Ds 3 m,
// f/D 0.6, a feed 60 degrees wide at 10 dB) at 2.5, 5 and 10 GHz (at 10 GHz
// Ds is 100 and D 667 wavelengths), on one thread, on four and on all of
// the machine's, so that the cost per core and its
// growth with frequency (about the cube of it: points on the observing
// curves, on the subreflector and around each ring) can be read off.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <thread>

#include "design/physical_optics/physical_optics.h"

namespace ringfocus::bench {
namespace {

void BM_PhysicalOpticsTypical(benchmark::State& state) {
  const double ghz = static_cast<double>(state.range(0)) / 10.0;
  const int threads =
      state.range(1) == 0
          ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))
          : static_cast<int>(state.range(1));
  const auto design =
      solveExactDesign({8.0, 20.0, 3.0, feedHalfAngleOfFD(0.6)});
  const Antenna antenna = antennaOf(
      *design,
      FeedField::cosHalfAngleDown(30.0 * std::numbers::pi / 180.0, 10.0), ghz,
      *lengthUnitNamed("m"));
  const PoSampling sampling = poSamplingFor(antenna.wavelength, 20.0, 3.0, 8.0);
  for (auto _ : state) {
    PoAnalysis a = analysePhysicalOptics(antenna, sampling, threads);
    benchmark::DoNotOptimize(a.gainDb);
  }
  state.counters["threads"] = threads;
}
// Arguments: tenths of a GHz, threads (0: every CPU).
BENCHMARK(BM_PhysicalOpticsTypical)
    ->Args({25, 1})
    ->Args({50, 1})
    ->Args({50, 0})
    ->Args({100, 1})
    ->Args({100, 4})
    ->Args({100, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace ringfocus::bench
