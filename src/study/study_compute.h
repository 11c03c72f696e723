// Everything a study computes, before anything is rendered: the grid on
// the workers (each row handed back in grid order as it is done), the best
// and its refinement, the physical-optics pass the analysis asks for, the
// grid ranked by that analysis, the one design it chooses with all that is
// asked of it, and that design against the envelopes. The program writes its
// files from it and the module builds its result from the same values.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "study/chosen_design.h"
#include "study/compliance_pass.h"
#include "study/design_evaluation.h"
#include "study/design_rows.h"
#include "study/grid_run.h"
#include "study/noise_pass.h"
#include "study/physical_optics_pass.h"
#include "study/progress_line.h"
#include "study/refinement.h"
#include "study/study_grid.h"

namespace ringfocus::study {

struct ComputeSettings {
  int workers = 1;
  ProgressLine* progress = nullptr;  // the phases' line, or nullptr
  std::string cadName;               // the STEP file's name in its header
  // Called on the calling thread after each design of the physical-optics
  // pass, where the run may be stopped by an exception (the module's
  // Ctrl-C); nothing when empty.
  std::function<void()> checkpoint;
};

// The computed study. It is filled in place and neither copied nor moved:
// the ranking refers to the grid's outcome.
struct StudyResults {
  StudyResults() = default;
  StudyResults(const StudyResults&) = delete;
  StudyResults& operator=(const StudyResults&) = delete;

  GridOutcome outcome;                   // by ray optics
  std::optional<Refinement> refinement;  // by ray optics; none without a best
  std::optional<PoPass> physicalOptics;  // with an analysis that runs it
  std::optional<RankedGrid> ranked;      // by the study's analysis
  std::optional<ChosenDesign> chosen;    // none when every design is warned
  // The chosen design against the envelopes, with [compliance].
  std::optional<ComplianceOutcome> compliance;
  // Its noise and G/T, with [noise] or choose = "g-over-t".
  std::optional<NoiseOutcome> noise;
};

// Each design as the grid computes it, in grid order, on the calling
// thread.
using DesignSink =
    std::function<void(std::int64_t index, const DesignResult& result)>;

void computeStudy(const StudyFile& study, const DesignEvaluator& evaluator,
                  const StudyGrid& grid, const ComputeSettings& settings,
                  const DesignSink& rows, StudyResults& out);

// The physical-optics numbers of each of the grid's `designs`, where the
// pass evaluated it.
std::vector<std::optional<PhysicalOpticsRow>> physicalOpticsRows(
    const PoPass& pass, std::size_t designs);

// NAME.json's closing part of the computed study (jsonTail).
std::string jsonTailOf(const DesignEvaluator& evaluator, const StudyGrid& grid,
                       const StudyResults& results);

}  // namespace ringfocus::study
