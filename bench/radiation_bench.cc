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
#include "design/radiation/sphere_noise.h"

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

// The noise of the typical design at 10 GHz from its whole sphere, computed
// once: the E- and H-plane power with each angle's region (argument 0),
// then T_A, T_sys and G/T at the seven elevations of a study from that
// pattern (argument 1), on every CPU.
void BM_SphereNoise(benchmark::State& state) {
  const int threads =
      static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const auto design =
      solveExactDesign({8.0, 20.0, 3.0, feedHalfAngleOfFD(0.6)});
  const FeedField feed =
      FeedField::cosHalfAngleDown(30.0 * std::numbers::pi / 180.0, 10.0);
  const WholeSphere sphere =
      analyseWholeSphere(antennaOf(*design, feed, 10.0, *lengthUnitNamed("m")),
                         Hub::Conducting, 1.0, threads);
  const NoisePattern pattern = noisePattern(sphere, threads);
  const NoiseWorld world;
  const ReceiveChain chain;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      benchmark::DoNotOptimize(noisePattern(sphere, threads).radiated);
    } else {
      for (double el : {5.0, 10.0, 20.0, 30.0, 45.0, 60.0, 90.0})
        benchmark::DoNotOptimize(
            noiseBudget(pattern, el, EPlane::vertical, world, chain, 64.7)
                .gOverTDb);
    }
  }
  state.counters["angles"] = static_cast<double>(pattern.cuts.thetaDeg.size());
}
BENCHMARK(BM_SphereNoise)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace ringfocus::bench
