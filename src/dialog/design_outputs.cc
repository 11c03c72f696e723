/*
 * Pairs each output question with the section that writes it, and runs that section when the
 * question is answered yes.
 */
#include "dialog/design_outputs.h"

#include "dialog/champ_export.h"
#include "dialog/machining_table.h"
#include "dialog/ticra_export.h"
#include "io/number_answers.h"

namespace ringfocus {
namespace {

// Each kind needs a case here: the null pointer after the switch would be called unchecked on a
// yes.
void (*writerOf(DesignOutputKind kind))(Dialog&) {
  switch (kind) {
    case DesignOutputKind::kMachining:
      return machiningTable;
    case DesignOutputKind::kTicraSub:
      return ticraSubreflector;
    case DesignOutputKind::kChampSub:
      return champSubreflector;
    case DesignOutputKind::kTicraMain:
      return ticraMainReflector;
    case DesignOutputKind::kChampMain:
      return champMainReflector;
  }
  return nullptr;
}

}  // namespace

std::span<const DesignOutput> designOutputs() {
  // Built at the first call and kept for the whole run, so the returned span stays valid.
  static const auto kOutputs = [] {
    std::array<DesignOutput, kDesignOutputQuestions.size()> outputs{};
    for (std::size_t k = 0; k < outputs.size(); ++k) {
      outputs[k] = {kDesignOutputQuestions[k].question,
                    writerOf(kDesignOutputQuestions[k].kind)};
    }
    return outputs;
  }();
  return kOutputs;
}

void offerDesignOutput(Dialog& dialog, const DesignOutput& output) {
  dialog.console.openLine(output.question);
  // Any result other than 1 skips the output without a further question.
  if (NYES(dialog.console) == 1) output.write(dialog);
}

}  // namespace ringfocus
