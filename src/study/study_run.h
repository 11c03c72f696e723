// A whole study run: the grid on the workers with its rows streamed to
// NAME.csv and NAME.json, the best and its refinement, the page and the
// answers file, committed together.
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
};

// Writes the outputs and names each on `names`; StudyError when an output
// cannot be written (then none is).
void runStudyFile(const StudyFile& study, const RunSettings& settings,
                  std::ostream& names);

}  // namespace ringfocus::study
