// NAME.json, written in three parts so that the designs stream between
// them: the study as read, then one array per design, then the bests.
#pragma once

#include <string>

#include "study/chosen_design.h"
#include "study/design_evaluation.h"
#include "study/design_rows.h"
#include "study/grid_run.h"
#include "study/refinement.h"
#include "study/study_file.h"
#include "study/study_grid.h"

namespace ringfocus::study {

// Up to and including the opening of the "designs" array.
std::string jsonHead(const StudyFile& study, bool feedInAnswers);
// The separator before design `index` (from 0) and the design, with its
// physical-optics numbers when it has them.
void appendJsonDesign(std::string& out, std::int64_t index,
                      const DesignResult& r,
                      const PhysicalOpticsRow* po = nullptr);
// What the JSON's closing part renders, all computed.
struct JsonTailInput {
  const DesignEvaluator& evaluator;
  const StudyGrid& grid;
  const GridOutcome& outcome;    // by ray optics
  const Refinement* refinement;  // by ray optics; null when no best
  const RankedGrid& ranked;      // by the study's analysis
  const ChosenDesign* chosen;    // null when there is no best
  // The JSON object of the physical-optics pass, when it ran.
  const std::string* physicalOptics = nullptr;
  // The JSON object of the chosen design against the envelopes.
  const std::string* compliance = nullptr;
  // The JSON object of its noise and G/T.
  const std::string* noise = nullptr;
};

// The bests by ray optics (null when every design has a warning), the
// regions within 0.1 and 0.5 dB of the best by the study's analysis, the
// ranges whose edge holds its grid best, its ten best, the chosen design
// (its numbers, geometry, tolerances and struts; "best_design" keeps its
// geometry alone) and the warning counts.
std::string jsonTail(const JsonTailInput& in);

}  // namespace ringfocus::study
