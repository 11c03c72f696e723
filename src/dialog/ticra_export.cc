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
  notePointsOffReflector(console, range, 0, dialog.state.subDiameter,
                         ticraDiameterField);
  writeTicraSubreflector(*file, range, dialog.state);
  file->close();
}

void ticraMainReflector(Dialog& dialog) {
  Console& console = dialog.console;
  std::unique_ptr<LineFile> file = openExportFile(dialog);
  const PointRange range = readPointRange(console, dialog.memory.ranges);
  notePointsOffReflector(console, range, dialog.state.subDiameter,
                         dialog.state.mainDiameter, ticraDiameterField);
  writeTicraMainReflector(*file, range, dialog.state);
  file->close();
}

}  // namespace ringfocus
