#include "dialog/design_dialog.h"

#include <memory>

#include "dialog/aperture_map.h"
#include "dialog/champ_export.h"
#include "dialog/design_report.h"
#include "dialog/feed_dialog.h"
#include "dialog/machining_table.h"
#include "dialog/pattern_dialog.h"
#include "dialog/ticra_export.h"
#include "io/answers.h"
#include "io/console.h"
#include "io/fatal.h"

namespace ringfocus {
namespace {

// One subreflector diameter: the design, its optional outputs, the aperture
// mapping, any number of feeds with their patterns, and the loss sweep.
void runSubDesign(Dialog& dialog) {
  solveDesign(dialog);
  machiningTable(dialog);
  ticraSubreflector(dialog);
  champSubreflector(dialog);
  ticraMainReflector(dialog);
  champMainReflector(dialog);
  mapAperture(dialog);
  while (evaluateFeed(dialog)) {
    while (runUSpacePattern(dialog)) {
    }
    while (runAnglePattern(dialog)) {
    }
  }
  sweepIllumination(dialog);
}

}  // namespace

void DesignDialog(Dialog& dialog) {
  DesignState& state = dialog.state;
  Console& console = dialog.console;
  for (;;) {
    console.line(" Displaced axis double offset Gregorian dimensions");
    console.openLine(" Enter main reflector focal length (0 terminates) ");
    readNumbers(console, {&state.focalLength});
    // A value that is not a number is not zero or less: the dialog goes on.
    if (state.focalLength <= 0) return;
    state.rayParams.at(RayTraceParams::kFocalLength) = state.focalLength;

    console.openLine(" Enter parabola diameter ");
    readNumbers(console, {&state.mainDiameter});
    state.rayParams.at(RayTraceParams::kMainDiameter) = state.mainDiameter;

    for (;;) {
      console.openLine(" Enter subreflector diameter (.LE. 0 new f/D) ");
      readNumbers(console, {&state.subDiameter});
      if (state.subDiameter <= 0) break;
      state.rayParams.at(RayTraceParams::kSubDiameter) = state.subDiameter;
      runSubDesign(dialog);
    }
  }
}

int runProgram(const ProgramEnvironment& environment, DesignState& state) {
  Console console(environment.input, environment.output, environment.echoInput);
  FileNameArguments arguments(environment.arguments);
  std::unique_ptr<LineFile> report;
  try {
    console.openLine(" Enter output file ");
    std::string name = readFileName(console, arguments, kReportUnit);
    state.reportFileName = fileNameText(name);
    report = environment.files.open(name);
    Dialog dialog{state, console, *report, environment.files, arguments};
    DesignDialog(dialog);
    console.line(" Stop - Program terminated.");
    console.finish();
    report->close();
    return 0;
  } catch (const FatalFault& fault) {
    // Every line already written is in its file; closing loses nothing.
    console.finish();
    if (report) report->close();
    environment.errors << "ringfocus: " << fault.fault();
    if (!fault.fileName().empty())
      environment.errors << ": " << fault.fileName();
    environment.errors << std::endl;
    return 1;
  }
}

}  // namespace ringfocus
