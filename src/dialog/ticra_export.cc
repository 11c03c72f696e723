/*
 * Each export opens its file before asking for the point range, notes points outside the
 * reflector's span, then writes and closes the file. Answers piped in must follow that order.
 */
#include "dialog/ticra_export.h"

#include <memory>

#include "dialog/export_file.h"
#include "io/number_answers.h"
#include "report/ticra_table.h"

namespace ringfocus {

void ticraSubreflector(Dialog& dialog) {
  Console& console = dialog.console;
  std::unique_ptr<LineFile> file = openExportFile(dialog);
  const PointRange range = readPointRange(console, dialog.memory.ranges);
  notePointsOffReflector(console, range, 0, dialog.geometry.subDiameter,
                         ticraDiameterField);
  writeTicraSubreflector(*file, range, dialog.geometry);
  file->close();
}

void ticraMainReflector(Dialog& dialog) {
  Console& console = dialog.console;
  std::unique_ptr<LineFile> file = openExportFile(dialog);
  const PointRange range = readPointRange(console, dialog.memory.ranges);
  // The main reflector begins at the subreflector's diameter, so points inside subDiameter are
  // noted here as well as those beyond mainDiameter.
  notePointsOffReflector(console, range, dialog.geometry.subDiameter,
                         dialog.geometry.mainDiameter, ticraDiameterField);
  writeTicraMainReflector(*file, range, dialog.geometry);
  file->close();
}

}  // namespace ringfocus
