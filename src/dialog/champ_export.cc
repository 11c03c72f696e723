/*
 * Runs both CHAMP spline exports through one shared sequence of prompts and writes; the two entry
 * points differ only in the diameter bounds and the spline writer they pass as a function pointer.
 */
#include "dialog/champ_export.h"

#include <memory>

#include "design/units.h"
#include "dialog/export_file.h"
#include "dialog/range_answers.h"
#include "io/number_answers.h"
#include "report/champ_spline.h"

namespace ringfocus {
namespace {

using SplineWriter = void (*)(LineSink& sink, const PointRange& range,
                              const SolvedGeometry& design,
                              const LengthUnit& unit);

// The file is named and its unit asked, then its opening written before the
// range is asked.
void exportSpline(Dialog& dialog, float lo, float hi, SplineWriter write) {
  Console& console = dialog.console;
  std::unique_ptr<LineFile> file = openExportFile(dialog);
  const LengthUnit& unit =
      readLengthUnit(console, dialog.memory.lengthUnitCode);
  writeChampFocalPoint(*file);
  const PointRange range = readPointRange(console, dialog.memory.ranges);
  // lo and hi serve only this check: the range goes on to the writer as it was read, not clipped
  // to them.
  notePointsOffReflector(console, range, lo, hi, champNodeField);
  write(*file, range, dialog.geometry, unit);
  file->close();
}

}  // namespace

void champSubreflector(Dialog& dialog) {
  exportSpline(dialog, 0, dialog.geometry.subDiameter,
               writeChampSubreflectorSpline);
}

void champMainReflector(Dialog& dialog) {
  // The lower bound is the subreflector's diameter rather than 0, so this range begins where the
  // subreflector export's ends.
  exportSpline(dialog, dialog.geometry.subDiameter,
               dialog.geometry.mainDiameter, writeChampMainReflectorSpline);
}

}  // namespace ringfocus
