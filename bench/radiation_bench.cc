// The whole sphere of one design: from the design and its feed to the E-,
// H- and 45 degree cuts over both halves (steps of lambda / (4 D) to
// 48 degrees, 0.25 degree beyond), the currents included. The typical
// design (F 8, D 20, Ds 3 m, f/D 0.6, a feed 60 degrees wide at 10 dB) at
// 2.5, 5 and 10 GHz (Ds 25, 50 and 100 wavelengths, D up to 667), and the
// small one (F 1.2, D 3, Ds 0.3 m, f/D 1.0) at 12 GHz, on one thread and
// on all the machine's, so that the time per core and its growth with
// frequency can be read off.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>

#include "design/radiation/radiation.h"

namespace ringfocus::bench {
namespace {

void BM_WholeSphereCuts(benchmark::State& state) {
  const bool small = state.range(0) < 0;
  const double ghz = std::abs(static_cast<double>(state.range(0))) / 10.0;
  const int threads =
      state.range(1) == 0
          ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))
          : static_cast<int>(state.range(1));
  const auto design =
      small ? solveExactDesign({1.2, 3.0, 0.3, feedHalfAngleOfFD(1.0)})
            : solveExactDesign({8.0, 20.0, 3.0, feedHalfAngleOfFD(0.6)});
  const FeedField feed =
      FeedField::cosHalfAngleDown(30.0 * std::numbers::pi / 180.0, 10.0);
  const Antenna antenna = antennaOf(*design, feed, ghz, *lengthUnitNamed("m"));
  const double planes[] = {0.0, 90.0, 45.0};
  std::size_t points = 0;
  for (auto _ : state) {
    const WholeSphere sphere =
        analyseWholeSphere(antenna, Hub::Conducting, 1.0, threads);
    const std::vector<double> angles = cutAngles(sphere, true);
    const auto cuts = sphereCuts(sphere, planes, angles, threads);
    points = angles.size();
    benchmark::DoNotOptimize(cuts.front().coDbi.data());
  }
  state.counters["threads"] = threads;
  state.counters["angles"] = static_cast<double>(points);
}
// Arguments: tenths of a GHz (negative: the small design), threads (0:
// every CPU).
BENCHMARK(BM_WholeSphereCuts)
    ->Args({25, 1})
    ->Args({50, 1})
    ->Args({100, 1})
    ->Args({100, 0})
    ->Args({-120, 1})
    ->Args({-120, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace ringfocus::bench
