// The study's second look at its best designs by physical optics, which
// counts what the subreflector's finite size diffracts past the main rim
// and into the hole: with analysis "physical-optics-near-best" the designs
// within 0.5 dB of the best (at most 60, the refined best among them), with
// "physical-optics" every usable design, its best then refined between
// the grid points by physical optics and made the study's best to build.
// The sampling is fixed once for the
// study's largest sizes, so no design sees a sampling of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "design/physical_optics/physical_optics.h"
#include "study/design_evaluation.h"
#include "study/grid_run.h"
#include "study/refinement.h"
#include "study/study_file.h"
#include "study/study_grid.h"

namespace ringfocus::study {

inline constexpr float kNearBestWindowDb = 0.5f;
inline constexpr std::size_t kMostNearBestDesigns = 60;
// With every design by physical optics, the compass search from its grid
// best stops at this many evaluations or at a sixteenth of a grid step:
// the integrals' sampling noise, not the float kernels', bounds it.
inline constexpr int kMostPoRefinement = 40;
// Below this many wavelengths across, a subreflector is marked.
inline constexpr float kSmallSubWavelengths = 10.0f;

struct PoDesign {
  std::int64_t index;  // grid index, or -1 for the refined best
  DesignPoint point;
  float effectiveFD;
  float geometricalTotalDb;  // the same design's total by ray optics
  float spilloverDb, diffractionDb, taperDb, crosspolDb, ruzeDb;
  float totalDb, efficiencyPercent, gainDbi;
  float subWavelengths;  // Ds / wavelength
  bool usable;           // no warning by ray optics
  // Why physical optics gave this design no numbers (they are then NaN and
  // it takes no part in the choice), or nullptr.
  const char* omitted = nullptr;
};

struct PoPass {
  AnalysisKind analysis = AnalysisKind::kPhysicalOpticsNearBest;
  // The refined best by ray optics first; with "physical-optics" the
  // refined best by physical optics last.
  std::vector<PoDesign> designs;
  std::optional<std::size_t> best;         // by physical optics
  std::optional<PoAnalysis> bestAnalysis;  // its currents, for patterns
  int refinementEvaluations = 0;           // of the physical-optics search
};

// The work of the pass (poWorkOf times the most designs it may evaluate:
// every design or the near-best window's, the refined best and the
// refinement's evaluations), known before the grid runs; 0 for the default
// analysis.
double physicalOpticsPassWork(const StudyFile& study, double wavelength);

// How far the pass has come: each design done of those it evaluates from
// the grid, then each evaluation of its refinement (of at most
// kMostPoRefinement).
struct PoProgress {
  ProgressSink designs;
  ProgressSink refinement;
};

// Nothing for the default analysis.
std::optional<PoPass> runPhysicalOpticsPass(const DesignEvaluator& evaluator,
                                            const StudyGrid& grid,
                                            const GridOutcome& outcome,
                                            const Refinement* refinement,
                                            int workers,
                                            const PoProgress& progress = {});

// NAME-physical-optics.csv and the JSON object of the pass.
std::string poCsv(const PoPass& pass);
std::string poJson(const PoPass& pass);

}  // namespace ringfocus::study
