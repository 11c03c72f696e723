// What the dialog keeps for the whole run: the design, the file names as
// typed and the answers of the range questions. Like the design it starts
// with every number zero and every text blank and is never reset.
#pragma once

#include <cstdint>
#include <string>

#include "design/design_state.h"
#include "io/file_name_answers.h"

namespace ringfocus {

struct DialogMemory {
  DesignState design;

  // File names as typed, blank-padded to at least kFileNameWidth characters.
  std::string reportFileName = std::string(kFileNameWidth, ' ');
  std::string exportFileName = std::string(kFileNameWidth, ' ');

  // Range answers. A value an answer leaves empty (slash, empty value, r*)
  // keeps what the same question got last time, so each question keeps its
  // own values for the whole run.
  struct Ranges {
    float machiningStart = 0, machiningStop = 0, machiningStep = 0;
    float exportStart = 0, exportStop = 0;  // shared by the four exports
    std::int32_t exportCount = 0;
    std::int32_t sweepMode = 0;
    float sweepBeamwidth = 0;
    float sweepStart = 0, sweepStop = 0, sweepStep = 0;
    float uStart = 0, uStop = 0, uStep = 0;
    float angleStart = 0, angleStop = 0, angleStep = 0;
    std::int32_t normalizedPattern = 0;  // readYesNo answer, kept
  } ranges;
};

}  // namespace ringfocus
