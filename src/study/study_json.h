// NAME.json, written in three parts so that the designs stream between
// them: the study as read, then one array per design, then the bests.
#pragma once

#include <string>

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
// The bests (null when every design has a warning), the regions within 0.1
// and 0.5 dB of the refined best, the ranges whose edge holds the grid
// best, the indices of the ten best designs, with the refined best its
// geometry to build from ("best_design"), and the warning counts.
// `physicalOptics`, when given, is the JSON object of the physical-optics
// pass, `compliance` that of the design to build against the envelopes.
std::string jsonTail(const DesignEvaluator& evaluator, const StudyGrid& grid,
                     const GridOutcome& outcome, const Refinement* refinement,
                     const std::string* physicalOptics = nullptr,
                     const std::string* compliance = nullptr,
                     const std::string* noise = nullptr);

}  // namespace ringfocus::study
