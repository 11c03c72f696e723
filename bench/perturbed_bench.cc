// The perturbed antenna at 10 GHz (the typical design, D = 667 wavelengths):
// one displaced design traced, its peak found and its 0, 45 and 90 degree
// cuts (1001 angles each) computed; and the whole tolerance table (six
// kinds at four steps and each row's 0.1-dB size). Both on
// every CPU of the process (the work splits by azimuth columns and by
// angles, so the numbers are those of one worker).
#include <benchmark/benchmark.h>

#include <cmath>
#include <iostream>
#include <numbers>
#include <vector>

#include "design/perturbed/aperture_field.h"
#include "design/perturbed/tolerance_table.h"
#include "workers/table_workers.h"

namespace ringfocus::bench {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kWavelength = 0.299792458 / 10.0;

ExactDesign typicalDesign() {
  return *solveExactDesign({8.0, 20.0, 3.0, feedHalfAngleOfFD(0.6)});
}

// The typical design at 10 GHz, its feed cos^n(theta/2) 10 dB down at 30
// degrees.
Antenna typicalAntenna() {
  return antennaOf(typicalDesign(),
                   FeedField::cosHalfAngleDown(30.0 * kPi / 180.0, 10.0), 10.0,
                   *lengthUnitNamed("m"));
}

int allWorkers() { return tableWorkers(nullptr, std::cerr); }

void BM_PerturbedDesignWithCuts(benchmark::State& state) {
  const Antenna antenna = typicalAntenna();
  Perturbation p;
  p.feedOffset = {0.5 * kWavelength, 0.0, 0.25 * kWavelength};
  p.subreflectorTiltY = 0.1 * kPi / 180.0;
  p.struts = {4, 0.1, 6.0};
  const int workers = allWorkers();
  std::vector<double> thetas(1001);
  for (std::size_t i = 0; i < thetas.size(); ++i)
    thetas[i] = (-1.0 + 0.002 * static_cast<double>(i)) * kPi / 180.0;
  for (auto _ : state) {
    const ApertureField f = illuminateAperture(antenna, p, {}, workers);
    benchmark::DoNotOptimize(beamPeak(f, workers));
    for (double phi : {0.0, 45.0, 90.0})
      benchmark::DoNotOptimize(
          farFieldCut(f, phi * kPi / 180.0, thetas, workers));
  }
  state.counters["workers"] = workers;
}
BENCHMARK(BM_PerturbedDesignWithCuts)->Unit(benchmark::kMillisecond);

void BM_ToleranceTable(benchmark::State& state) {
  const Antenna antenna = typicalAntenna();
  const int workers = allWorkers();
  for (auto _ : state)
    benchmark::DoNotOptimize(toleranceTable(antenna, {}, {}, workers));
  state.counters["workers"] = workers;
}
BENCHMARK(BM_ToleranceTable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ringfocus::bench
