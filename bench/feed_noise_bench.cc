// The feed and noise kernels: a corrugated horn's pattern at one frequency
// over 1,801 angles, and an antenna temperature at the seven elevations of
// a noise table from 1,801-point cuts of a whole-sphere pattern.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "design/feed/corrugated_horn.h"
#include "design/noise/antenna_temperature.h"

namespace ringfocus::bench {
namespace {

std::vector<double> everyTenthDegree() {
  std::vector<double> angles;
  for (int i = 0; i <= 1800; ++i) angles.push_back(0.1 * i);
  return angles;
}

// A 77 mm horn flared 12 degrees at 11.7 GHz (an aperture of 3 wavelengths).
void BM_CorrugatedHornPattern(benchmark::State& state) {
  const std::vector<double> angles = everyTenthDegree();
  const CorrugatedHorn horn{0.0385, 12};
  for (auto _ : state)
    benchmark::DoNotOptimize(hornPattern(horn, 0.299792458 / 11.7, angles));
}
BENCHMARK(BM_CorrugatedHornPattern)->Unit(benchmark::kMillisecond);

// An antenna's pattern as its whole sphere gives it: a main beam of about
// 0.8 degrees, sidelobes falling from -20 dB, spill of -25 dB around 40 to
// 70 degrees and behind the main reflector; unequal planes.
PowerCuts antennaPattern() {
  PowerCuts cuts;
  cuts.thetaDeg = everyTenthDegree();
  for (double deg : cuts.thetaDeg) {
    const double u = 4.0 * deg;
    const double beam =
        u == 0 ? 1 : std::pow(2 * std::cyl_bessel_j(1.0, u) / u, 2);
    const double spill = 3e-3 * std::exp(-std::pow((deg - 55) / 12, 2)) +
                         1e-3 * std::exp(-std::pow((deg - 120) / 20, 2));
    cuts.eGain.push_back(beam + spill + 1e-6);
    cuts.hGain.push_back(beam + 0.7 * spill + 1e-6);
  }
  return cuts;
}

void BM_AntennaTemperatureSevenElevations(benchmark::State& state) {
  const PowerCuts cuts = antennaPattern();
  const NoiseWorld world;
  for (auto _ : state) {
    for (double el : {5.0, 10.0, 20.0, 30.0, 45.0, 60.0, 90.0})
      benchmark::DoNotOptimize(
          antennaTemperature(cuts, {}, el, EPlane::vertical, world));
  }
}
BENCHMARK(BM_AntennaTemperatureSevenElevations)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ringfocus::bench
