// What may be written after each design, each offered by a yes/no question:
// the machining table, then the Ticra and CHAMP files of the subreflector and
// of the main reflector.
#pragma once

#include <span>

#include "dialog/dialog.h"
#include "report/design_output_questions.h"

namespace ringfocus {

struct DesignOutput {
  const char* question;           // asked with NYES, its leading blank included
  void (*write)(Dialog& dialog);  // on yes: asks the rest and writes
};

// The outputs in the order kDesignOutputQuestions offers them.
std::span<const DesignOutput> designOutputs();

// Asks the output's question and, on yes, writes it.
void offerDesignOutput(Dialog& dialog, const DesignOutput& output);

}  // namespace ringfocus
