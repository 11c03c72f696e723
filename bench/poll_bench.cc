// The work between two polls for signals of the module's long calls, on one
// thread at the largest sizes they take: physical optics at the reach
// limit (Ds 450, D 3000 wavelengths) between blocks of surface nodes, its
// cut between blocks of angles, the whole sphere's analysis and its gains
// between blocks of nodes and of directions, and the 3-D trace's cut
// between pieces. The
// counter seconds_between_polls is the longest stretch without a poll
// (from the call's start to its first poll included); each must stay under
// 0.5 s of one core for Ctrl-C to answer at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "design/perturbed/aperture_field.h"
#include "design/physical_optics/physical_optics.h"
#include "design/radiation/radiation.h"

namespace ringfocus::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPi = std::numbers::pi;

// Timestamps the polls and stops the work after `polls` of them.
struct PollClock {
  int polls;
  Clock::time_point last = Clock::now();
  double longest = 0;
  int seen = 0;
  struct Stop {};
  void operator()() {
    const Clock::time_point now = Clock::now();
    longest =
        std::max(longest, std::chrono::duration<double>(now - last).count());
    last = now;
    if (++seen == polls) throw Stop{};
  }
};

// The typical design (F 8, D 20, Ds 3 m) and its feed, 10 dB down at 30
// degrees, at `ghz`.
Antenna typicalAntenna(double ghz) {
  return antennaOf(*solveExactDesign({8.0, 20.0, 3.0, feedHalfAngleOfFD(0.6)}),
                   FeedField::cosHalfAngleDown(30.0 * kPi / 180.0, 10.0), ghz,
                   *lengthUnitNamed("m"));
}

// The typical design at the frequency that puts 450 wavelengths across its
// subreflector: D 3000 and F 1200 wavelengths.
void BM_PhysicalOpticsAtReachBetweenPolls(benchmark::State& state) {
  const Antenna antenna = typicalAntenna(450.0 * 0.299792458 / 3.0);
  const PoSampling sampling = poSamplingFor(antenna.wavelength, 20.0, 3.0, 8.0);
  double longest = 0;
  for (auto _ : state) {
    PollClock clock{8};
    try {
      analysePhysicalOptics(antenna, sampling, 1, [&] { clock(); });
    } catch (const PollClock::Stop&) {
    }
    longest = std::max(longest, clock.longest);
  }
  state.counters["seconds_between_polls"] = longest;
  state.counters["terms_per_design"] = poWorkOf(sampling);
}
BENCHMARK(BM_PhysicalOpticsAtReachBetweenPolls)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A cut of the main reflector's currents as many as at the reach limit
// (its rings at 1.5 a wavelength over 0.6 D, D 3000 wavelengths).
void BM_PhysicalOpticsCutAtReachBetweenPolls(benchmark::State& state) {
  const double wavelength = 20.0 / 3000.0;
  const PoSampling sampling = poSamplingFor(wavelength, 20.0, 3.0, 8.0);
  PoAnalysis a{};
  a.wavelength = wavelength;
  a.mainDiameter = 20.0;
  const int rings = kPanelOrder * sampling.mainPanels;
  for (int i = 0; i < rings; ++i) {
    const double rho = 1.5 + 8.5 * (i + 0.5) / rings;
    a.mainCurrents.push_back(
        {rho, 0.01 * rho * rho, rho * 1e-3, {1.0, 0.1}, {-1.0, 0.2}, {0.1, 0}});
  }
  std::vector<double> angles(
      static_cast<std::size_t>(4 * kPollCutTerms / rings));
  for (std::size_t i = 0; i < angles.size(); ++i)
    angles[i] = kPi * static_cast<double>(i) / angles.size();
  double longest = 0;
  for (auto _ : state) {
    PollClock clock{3};
    try {
      patternCut(a, CutPlane::Diagonal, angles, false, [&] { clock(); });
    } catch (const PollClock::Stop&) {
    }
    longest = std::max(longest, clock.longest);
  }
  state.counters["seconds_between_polls"] = longest;
  state.counters["rings"] = rings;
}
BENCHMARK(BM_PhysicalOpticsCutAtReachBetweenPolls)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The whole sphere at the reach limit: its analysis (physical optics on
// the refined main reflector, then the hub's incident field) until a few
// polls in, and its gains toward directions over rings as many as there.
void BM_RadiationAtReachBetweenPolls(benchmark::State& state) {
  const Antenna antenna = typicalAntenna(450.0 * 0.299792458 / 3.0);
  double longest = 0;
  for (auto _ : state) {
    PollClock clock{8};
    try {
      analyseWholeSphere(antenna, Hub::Absorbing, 1.0, 1, [&] { clock(); });
    } catch (const PollClock::Stop&) {
    }
    longest = std::max(longest, clock.longest);
  }
  state.counters["seconds_between_polls"] = longest;
}
BENCHMARK(BM_RadiationAtReachBetweenPolls)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The whole analysis at 100 wavelengths across the subreflector, to its
// end: the stretches between physical optics and the hub's field (the
// currents laid out, unpolled) grow only as the rings, linearly.
void BM_RadiationWholeCallBetweenPolls(benchmark::State& state) {
  const Antenna antenna = typicalAntenna(100.0 * 0.299792458 / 3.0);
  double longest = 0;
  for (auto _ : state) {
    PollClock clock{-1};
    analyseWholeSphere(antenna, Hub::Absorbing, 1.0, 1, [&] { clock(); });
    clock();
    longest = std::max(longest, clock.longest);
  }
  state.counters["seconds_between_polls"] = longest;
}
BENCHMARK(BM_RadiationWholeCallBetweenPolls)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_RadiationGainsAtReachBetweenPolls(benchmark::State& state) {
  const double wavelength = 20.0 / 3000.0;
  const PoSampling sampling = poSamplingFor(wavelength, 20.0, 3.0, 8.0);
  WholeSphere sphere{};
  sphere.wavelength = wavelength;
  sphere.mainDiameter = 20.0;
  // The refined rings of both reflectors and an absorbing hub's two sets.
  auto rings = [](std::vector<CurrentRing>& out, int count, double inner,
                  double outer) {
    for (int i = 0; i < count; ++i) {
      const double rho = inner + (outer - inner) * (i + 0.5) / count;
      out.push_back({rho,
                     0.01 * rho * rho,
                     rho * 1e-3,
                     {1.0, 0.1},
                     {-1.0, 0.2},
                     {0.1, 0}});
    }
  };
  rings(sphere.mainCurrents, kPanelOrder * 3 * sampling.mainPanels, 1.5, 10);
  rings(sphere.subCurrents, kPanelOrder * 3 * sampling.subPanels, 0, 1.5);
  for (auto* hub : {&sphere.hubCurrents, &sphere.hubMagneticCurrents})
    rings(*hub, kPanelOrder * 2 * sampling.holePanels, 0, 1.5);
  const std::size_t count = 64;
  std::vector<double> theta(count), phi(count, 0.0);
  for (std::size_t i = 0; i < count; ++i)
    theta[i] = 180.0 * static_cast<double>(i) / count;
  double longest = 0;
  for (auto _ : state) {
    PollClock clock{4};
    try {
      gainsTowards(sphere, theta, phi, 1, [&] { clock(); });
    } catch (const PollClock::Stop&) {
    }
    longest = std::max(longest, clock.longest);
  }
  state.counters["seconds_between_polls"] = longest;
  state.counters["rings"] = static_cast<double>(ringsPerDirection(sphere));
}
BENCHMARK(BM_RadiationGainsAtReachBetweenPolls)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// One piece of a 3-D cut on one worker: the aperture's elements do not grow
// with the frequency, so the typical design at 10 GHz stands for all.
void BM_PerturbedCutPieceOnOneCore(benchmark::State& state) {
  const ApertureField field =
      illuminateAperture(typicalAntenna(10.0), Perturbation{}, {}, 1);
  const std::size_t piece = static_cast<std::size_t>(
      kCutTermsPerPiece / static_cast<double>(field.elements.size()));
  std::vector<double> thetas(piece);
  for (std::size_t i = 0; i < piece; ++i)
    thetas[i] = kPi * (static_cast<double>(i) / piece - 0.5);
  for (auto _ : state)
    benchmark::DoNotOptimize(farFieldCut(field, 0.3, thetas, 1));
  state.counters["angles_per_piece"] = static_cast<double>(piece);
}
BENCHMARK(BM_PerturbedCutPieceOnOneCore)->Unit(benchmark::kMillisecond);

// The 3-D trace's whole un-polled call on one worker: the perfect, the
// moved and the unblocked antenna traced, and two peaks found.
void BM_PerturbedDesignOnOneCore(benchmark::State& state) {
  const Antenna antenna = typicalAntenna(10.0);
  Perturbation p;
  p.feedOffset = {0.015, 0.0, 0.0};
  p.struts = {4, 0.1, 6.0};
  Perturbation open = p;
  open.struts = {};
  for (auto _ : state) {
    const ApertureField clear =
        illuminateAperture(antenna, Perturbation{}, {}, 1);
    const ApertureField moved = illuminateAperture(antenna, p, {}, 1);
    const ApertureField unblocked = illuminateAperture(antenna, open, {}, 1);
    benchmark::DoNotOptimize(halfPowerBeamwidth(clear, 0));
    benchmark::DoNotOptimize(beamPeak(moved, 1));
    benchmark::DoNotOptimize(beamPeak(unblocked, 1));
  }
}
BENCHMARK(BM_PerturbedDesignOnOneCore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ringfocus::bench
