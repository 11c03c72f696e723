#include "dialog/design_outputs.h"

#include "dialog/champ_export.h"
#include "dialog/machining_table.h"
#include "dialog/ticra_export.h"
#include "io/number_answers.h"

namespace ringfocus {

std::span<const DesignOutput> designOutputs() {
  static constexpr DesignOutput kOutputs[] = {
      {" Output subreflector machining dimensions? ", machiningTable},
      {" Ticra output of subreflector? ", ticraSubreflector},
      {" CHAMP subreflector spline w/ variable Z? ", champSubreflector},
      {" Ticra output of main reflector? ", ticraMainReflector},
      {" CHAMP main reflector spline w/ variable Z? ", champMainReflector},
  };
  return kOutputs;
}

void offerDesignOutput(Dialog& dialog, const DesignOutput& output) {
  dialog.console.openLine(output.question);
  if (readYesNo(dialog.console) == 1) output.write(dialog);
}

}  // namespace ringfocus
