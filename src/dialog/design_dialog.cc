#include "dialog/design_dialog.h"

#include <cmath>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "design/geometry/ray_trace_params.h"
#include "dialog/aperture_map.h"
#include "dialog/design_outputs.h"
#include "dialog/design_report.h"
#include "dialog/feed_dialog.h"
#include "dialog/pattern_dialog.h"
#include "dialog/range_answers.h"
#include "io/console.h"
#include "io/fatal.h"
#include "io/file_name_answers.h"
#include "io/number_answers.h"
#include "io/program_shell.h"

namespace ringfocus {

namespace {

// One subreflector diameter: the design, its optional outputs, the aperture
// mapping, any number of feeds with their patterns, and the loss sweep.
void runSubDesign(Dialog& dialog) {
  solveDesign(dialog);
  for (const DesignOutput& output : designOutputs())
    offerDesignOutput(dialog, output);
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
  SolvedGeometry& geometry = dialog.geometry;
  Console& console = dialog.console;
  for (;;) {
    console.line(" Displaced axis double offset Gregorian dimensions");
    console.openLine(" Enter main reflector focal length (0 terminates) ");
    readNumbers(console, {&geometry.focalLength});
    // A value that is not a number is not zero or less: the dialog goes on.
    if (geometry.focalLength <= 0) return;
    geometry.rayParams.at(RayTraceParams::kFocalLength) = geometry.focalLength;

    geometry.mainDiameter =
        readAcceptedNumber(console, " Enter parabola diameter ",
                           geometry.mainDiameter, refuseMainDiameter);
    geometry.rayParams.at(RayTraceParams::kMainDiameter) =
        geometry.mainDiameter;

    for (;;) {
      console.openLine(" Enter subreflector diameter (.LE. 0 new f/D) ");
      readNumbers(console, {&geometry.subDiameter});
      if (geometry.subDiameter <= 0) break;
      geometry.rayParams.at(RayTraceParams::kSubDiameter) =
          geometry.subDiameter;
      runSubDesign(dialog);
    }
  }
}

namespace {

std::string faultText(const FatalFault& fault) {
  if (fault.fileName().empty()) return fault.fault();
  return fault.fault() + ": " + fault.fileName();
}

// Closes the report after a fault; the first fault is the one reported, so
// a second one met while closing is dropped.
void closeAfterFault(std::unique_ptr<LineFile>& report) {
  if (!report) return;
  try {
    report->close();
  } catch (...) {
  }
}

}  // namespace

int runProgram(const ProgramEnvironment& environment, DialogMemory& memory) {
  Console console(environment.input, environment.output, environment.echoInput);
  console.flushFilesBeforeRead(environment.files);
  FileNameArguments arguments(environment.arguments);
  std::unique_ptr<LineFile> report;
  std::string fault;
  std::string place;  // where a script's answers stood, if the fault is theirs
  try {
    std::string name;
    report = openAnsweredFile(console, arguments, environment.files,
                              " Enter output file ", kReportUnit, name);
    memory.reportFileName = fileNameText(name);
    Dialog dialog{memory,    console,
                  *report,   environment.files,
                  arguments, environment.tableWorkers};
    DesignDialog(dialog);
    console.line(" Stop - Program terminated.");
    console.finish();
    report->close();
    return 0;
  } catch (const FatalFault& error) {
    fault = faultText(error);
    place = error.inputPlace();
  } catch (const std::bad_alloc&) {
    fault = kOutOfMemory;
  } catch (const std::exception& error) {
    fault = std::string("internal error: ") + error.what();
  } catch (...) {
    fault = "internal error";
  }
  // Every line already written reaches its file before the message.
  console.finish();
  closeAfterFault(report);
  const ProgramShell shell{"ringfocus", 1, {}};
  writeFaultLine(shell, environment.errors, fault);
  if (!place.empty()) writeFaultLine(shell, environment.errors, place);
  return shell.faultStatus;
}

}  // namespace ringfocus
