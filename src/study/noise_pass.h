// The study's [noise] and choose = "g-over-t": what the design to build
// hears of the sky and the ground over the whole sphere, its T_sys and G/T
// at each elevation, split by where the noise comes from; and the near-best
// design of the best G/T, beside the best by gain.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "design/radiation/sphere_noise.h"
#include "study/design_evaluation.h"
#include "study/physical_optics_pass.h"
#include "study/study_file.h"

namespace ringfocus::study {

// The sky, the ground and the receive chain the study names.
struct NoiseSettings {
  NoiseWorld world;
  ReceiveChain chain;
  EPlane ePlane = EPlane::vertical;
  std::vector<double> elevations;
  // "zenith 5 K (assumed)", "zenith 12 K" or the sky file's name.
  std::string skyWords;
};
NoiseSettings noiseSettings(const StudyFile& study);

// One design's budget at each elevation.
struct NoiseTable {
  DesignPoint point{};
  float effectiveFD = 0;
  double gainDbi = 0;    // G: the budget's gain with the surface loss
  std::string gainFrom;  // "physical optics" or "ray optics"
  std::vector<NoiseBudget> rows;
  // Shares of the radiated pattern's power by region, and of the feed's
  // power an absorbing hub takes.
  std::array<double, kNoiseRegions> regionPower{};
  double absorbedShare = 0;
};
// Nothing without an exact geometry.
std::optional<NoiseTable> noiseTable(const StudyFile& study,
                                     const NoiseSettings& settings,
                                     const DesignEvaluator& evaluator,
                                     const DesignPoint& point, float fd,
                                     double gainDbi,
                                     const std::string& gainFrom, int workers);

// choose = "g-over-t": each near-best design by physical optics (usable,
// within kNearBestWindowDb of the best by physical optics, best first, at
// most kMostNearBestDesigns), its G/T at the choosing elevation, and with
// [compliance] require = true whether it meets every envelope with a
// verdict (the others are not chosen).
struct GOverTCandidate {
  DesignPoint point{};
  float effectiveFD = 0;
  float totalDb = 0;  // by physical optics
  double gainDbi = 0;
  double antennaK = 0, systemK = 0, gOverTDb = 0;
  bool complies = true;
};
struct GOverTChoice {
  double elevationDeg = 30;
  std::vector<GOverTCandidate> candidates;
  std::optional<std::size_t> byGain;    // the first: the best by gain
  std::optional<std::size_t> byGOverT;  // the best G/T (complying)
  // A grid neighbour of the choice was not judged (beyond the window, or
  // past the most designs it takes): a better G/T may lie there.
  bool onEdge = false;
  bool required = false;  // only complying designs were chosen from
};
// `checkpoint`, when given, is called after each design on the calling
// thread, where the run may be stopped by an exception.
GOverTChoice chooseByGOverT(const StudyFile& study,
                            const NoiseSettings& settings,
                            const DesignEvaluator& evaluator,
                            const PoPass& pass, int workers,
                            const std::function<void()>& checkpoint = {});

struct NoiseOutcome {
  NoiseSettings settings;
  std::string hub;
  NoiseTable table;  // of the design to build
  std::optional<GOverTChoice> choice;
  std::optional<NoiseTable> bestGain;  // beside the choice, when they differ
};

// The design to build's table, its G the physical-optics budget's where
// the pass evaluated it, else the ray-optics budget's; with a choice by
// G/T that moved the design, the best by gain's table beside it. Nothing
// without an exact geometry.
std::optional<NoiseOutcome> runNoise(
    const StudyFile& study, const NoiseSettings& settings,
    const DesignEvaluator& evaluator, const DesignResult& toBuild,
    const std::optional<DesignResult>& byGain, const PoPass* pass,
    std::optional<GOverTChoice> choice, int workers);

std::string noiseJson(const NoiseOutcome& outcome);
std::string noiseSection(const NoiseOutcome& outcome);

}  // namespace ringfocus::study
