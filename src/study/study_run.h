// A whole study run: the grid on the workers with its rows streamed to
// NAME.csv and NAME.json, the best and its refinement, the design the
// study's analysis chooses with all that is asked of it, then the page, the
// answers file and the CAD files rendered from it, committed together.
#pragma once

#include <chrono>
#include <ostream>
#include <string>

#include "study/progress_line.h"
#include "study/study_file.h"

namespace ringfocus::study {

struct RunSettings {
  std::string outputDir;  // empty: beside the study file
  int workers = 1;
  // Where a progress line goes (a terminal), or nullptr for none.
  std::ostream* progress = nullptr;
  // How long the study runs before its progress line appears.
  std::chrono::milliseconds progressDelay = kProgressDelay;
  // Runs a physical-optics study whose work passes kMostPoStudyWork.
  bool force = false;
  // Where the closing line that names the chosen design goes (standard
  // error), or nullptr.
  std::ostream* summary = nullptr;
};

// Writes the outputs and names each on `names`; StudyError when an output
// cannot be written (then none is).
void runStudyFile(const StudyFile& study, const RunSettings& settings,
                  std::ostream& names);

}  // namespace ringfocus::study
