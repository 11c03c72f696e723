/*
 * Opens an export's file, reads its range of points and notes on the console when that range
 * leaves the reflector.
 */
#include "dialog/export_file.h"

#include <string>

#include "design/table_range.h"
#include "dialog/range_answers.h"
#include "io/file_name_answers.h"
#include "io/number_answers.h"

namespace ringfocus {

std::unique_ptr<LineFile> openExportFile(Dialog& dialog) {
  std::string name;
  std::unique_ptr<LineFile> file =
      openAnsweredFile(dialog.console, dialog.arguments, dialog.files,
                       " Enter output file ", kExportUnit, name);
  // Reached only once the file is open; if opening throws, the previous name stays in memory.
  dialog.memory.exportFileName = fileNameText(name);
  return file;
}

PointRange readPointRange(Console& console, DialogMemory::Ranges& kept) {
  for (;;) {
    console.openLine(" Enter diameter  start,stop,# ");
    readNumbers(console,
                {&kept.exportStart, &kept.exportStop, &kept.exportCount});
    // Only the upper limit is checked, so zero and negative counts pass. The answer is already in
    // kept, so a slash after a refused count is refused again.
    if (kept.exportCount <= kMaxTableRows) break;
    refuseTooManyRows(console, kMaxTableRows);
  }
  return pointRange(kept.exportStart, kept.exportStop, kept.exportCount);
}

void notePointsOffReflector(Console& console, const PointRange& range, float lo,
                            float hi, DiameterField field) {
  if (range.count < 1) return;
  // The points are evenly spaced, so the first and the last bound them all; with one point they
  // coincide.
  noteRowsOffReflector(console, lo, hi, rowAbscissa(1, range.start, range.step),
                       rowAbscissa(range.count, range.start, range.step),
                       field);
}

}  // namespace ringfocus
