// Answer sequences that scripted sessions share, each a run of whole answer
// lines ('\n' after each), named for what they answer.
#pragma once

#include <string>

#include "report/design_output_questions.h"

namespace ringfocus::testing::fragments {

// The report file r.txt and the typical design: focal length 8, diameter
// 20, subreflector diameter 3, f/D 0.6.
inline const std::string kTypicalDesign = "r.txt\n8\n20\n3\n0.6\n";

// After a design: the machining table and the four exports declined, one
// "n" for each output offered.
inline const std::string kDeclineOutputs = [] {
  std::string answers;
  for (std::size_t k = 0; k < kDesignOutputQuestions.size(); ++k) {
    answers += "n\n";
  }
  return answers;
}();

// A feed of beamwidth 60 degrees at level 10 dB.
inline const std::string kTypicalFeed = "y\n60 10\n";

// No more feeds, no sweep, subreflector diameter 0 and focal length 0: the
// program ends.
inline const std::string kNoFeedNoSweepThenEnd = "n\nn\n0\n0\n";

}  // namespace ringfocus::testing::fragments
