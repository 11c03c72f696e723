// The kernels one by one: besselJ0 over the arguments of real pattern rows,
// one radiation integral (a pattern row), the aperture mapping and the
// subreflector profile with its spline fit.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_dialog.h"
#include "design/aperture/accurate_illumination.h"
#include "design/aperture/aperture_table.h"
#include "design/geometry/exact_design.h"
#include "design/geometry/sub_profile.h"
#include "design/pattern/pattern_kernels.h"
#include "design/pattern/radiation_integral.h"
#include "design/profile/spline.h"
#include "design/units.h"
#include "dialog/aperture_map.h"

namespace ringfocus::bench {
namespace {

// The Bessel arguments u rho_j of the angular rows at 0.5, 2 and 10 degrees
// of the typical design at 10 GHz (u up to about 365): both branches, in
// the proportions a table meets them.
std::vector<float> rowArguments() {
  const float wavelength = 0.2997925f / 10.0f;
  std::vector<float> arguments;
  for (float degrees : {0.5f, 2.0f, 10.0f}) {
    const float u = 20.0f * kPi * std::sin(degrees * kDegree) / wavelength;
    for (int j = 0; j < kApertureSamples; ++j)
      arguments.push_back(u * static_cast<float>(j) / 200.0f);
  }
  return arguments;
}

void perCall(benchmark::State& state, std::size_t calls) {
  state.counters["per_call"] =
      benchmark::Counter(static_cast<double>(calls),
                         benchmark::Counter::kIsIterationInvariantRate |
                             benchmark::Counter::kInvert);
}

void BM_BesselJ0(benchmark::State& state) {
  const std::vector<float> arguments = rowArguments();
  for (auto _ : state)
    for (float x : arguments) benchmark::DoNotOptimize(besselJ0(x));
  perCall(state, arguments.size());
}
BENCHMARK(BM_BesselJ0);

// The same arguments through the whole-row form the pattern tables use.
void BM_BesselJ0_Rows(benchmark::State& state) {
  const std::vector<float> arguments = rowArguments();
  std::vector<float> values(arguments.size());
  for (auto _ : state) {
    for (std::size_t row = 0; row < arguments.size(); row += kApertureSamples)
      besselJ0(std::span(arguments).subspan(row, kApertureSamples),
               std::span(values).subspan(row, kApertureSamples));
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  perCall(state, arguments.size());
}
BENCHMARK(BM_BesselJ0_Rows);

// One angular pattern row: 201 samples of J0(u rho) A rho and their
// Simpson sum.
void BM_PatternRow(benchmark::State& state) {
  const DialogMemory& memory = typicalMemory();
  const NormalisedAperture grid =
      normaliseAperture(memory.mapping.apertureRadius);
  const float wavelength = 0.2997925f / 10.0f;
  const float u = 20.0f * kPi * std::sin(2.0f * kDegree) / wavelength;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        radiationIntegral(grid, memory.illumination.apertureAmplitude, u));
}
BENCHMARK(BM_PatternRow);

void BM_SimpsonIntegral(benchmark::State& state) {
  const ApertureTable& amplitude =
      typicalMemory().illumination.apertureAmplitude;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        simpsonIntegral(amplitude, kApertureSamples, 0.005f));
}
BENCHMARK(BM_SimpsonIntegral);

// mapAperture: 201 ray traces, the heapsort, the spline fit and 201
// look-ups, with its two heading lines.
void BM_MapAperture(benchmark::State& state) {
  SectionRunner runner;
  DialogMemory memory = typicalMemory();
  for (auto _ : state) runner.run(&mapAperture, memory, "");
  benchmark::DoNotOptimize(memory.mapping.spreadFactor.data());
}
BENCHMARK(BM_MapAperture);

// One design's accurate losses: the exact solution and the Gauss-Legendre
// integrals over its ray map (F 8, D 20, Ds 3, f/D 0.6, 60 degrees at 10 dB).
void BM_AccurateLosses(benchmark::State& state) {
  const ExactInputs inputs{8.0, 20.0, 3.0, feedHalfAngleOfFD(0.6)};
  const FeedPattern feed = FeedPattern::cosHalfAngle(60.0f, 10.0f);
  for (auto _ : state) {
    const auto design = solveExactDesign(inputs);
    benchmark::DoNotOptimize(accurateFeedLosses(*design, feed));
  }
}
BENCHMARK(BM_AccurateLosses);

// buildSubProfile: 233 profile points and their spline fit.
void BM_BuildSubProfile(benchmark::State& state) {
  SolvedGeometry design = typicalMemory().geometry;
  for (auto _ : state) {
    buildSubProfile(design);
    benchmark::DoNotOptimize(design.subProfile.d.data());
  }
}
BENCHMARK(BM_BuildSubProfile);

void BM_FitSpline(benchmark::State& state) {
  SolvedGeometry design = typicalMemory().geometry;
  for (auto _ : state) {
    fitSpline(design.subProfile);
    benchmark::DoNotOptimize(design.subProfile.d.data());
  }
}
BENCHMARK(BM_FitSpline);

}  // namespace
}  // namespace ringfocus::bench
