// NAME.html: one self-contained page, figures as inline SVG, no script: the
// efficiency map (or a line chart for one range) with its contours, the
// warning region and the bests, cuts through the best along each range,
// the best design's cross-section and loss budget, and the warning counts.
#pragma once

#include <string>

#include "study/chosen_design.h"
#include "study/compliance_pass.h"
#include "study/design_evaluation.h"
#include "study/grid_run.h"
#include "study/noise_pass.h"
#include "study/physical_optics_pass.h"
#include "study/refinement.h"
#include "study/study_grid.h"

namespace ringfocus::study {

// Maps larger than this many cells a side are drawn at this resolution.
inline constexpr std::int64_t kMapCells = 400;
// A cut along a range draws at most this many designs and one more (two a
// pixel of its 720-pixel plot); a longer range is sampled.
inline constexpr std::int64_t kCutPoints = 1440;

// What the page shows, all computed: it renders and runs no analysis.
struct PageInput {
  const StudyFile& study;
  const DesignEvaluator& evaluator;  // for the feed's horn estimate
  const StudyGrid& grid;
  const GridOutcome& outcome;              // by ray optics
  const Refinement* refinement;            // by ray optics; null: no best
  std::string name;                        // the study's stem
  const PoPass* physicalOptics = nullptr;  // null for ray optics alone
  // The grid by the study's analysis (its regions and ten best), and the
  // design it chooses; null when there is no best.
  const RankedGrid* ranked = nullptr;
  const ChosenDesign* chosen = nullptr;
  // The estimated horn's radius of a cos^n(theta/2) feed without an
  // aperture diameter (the same for every design), for the warnings' words.
  std::optional<double> estimatedHornRadius = std::nullopt;
  // The chosen design against the envelopes ([compliance]), or null.
  const ComplianceOutcome* compliance = nullptr;
  // Its noise and G/T ([noise] or choose = "g-over-t"), or null.
  const NoiseOutcome* noise = nullptr;
};

std::string studyPage(const PageInput& in);

}  // namespace ringfocus::study
