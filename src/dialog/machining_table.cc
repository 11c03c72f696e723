/*
 * Turns one typed diameter range into a depth table for the subreflector. The range is read and
 * checked first, then compared with the reflector's span, and only then do the heading and the
 * rows go out.
 */
#include "dialog/machining_table.h"

#include <cstdint>

#include "design/table_range.h"
#include "dialog/both_sinks.h"
#include "dialog/range_answers.h"
#include "dialog/span_note.h"
#include "io/fields.h"
#include "io/number_answers.h"
#include "report/machining_lines.h"

namespace ringfocus {

void machiningTable(Dialog& dialog) {
  Console& console = dialog.console;
  // The range keeps its values from the last table for what an answer
  // leaves empty.
  DialogMemory::Ranges& range = dialog.memory.ranges;
  float& start = range.machiningStart;
  float& step = range.machiningStep;
  const std::int64_t rows = readTableRange(
      console, " Enter diameter  start,stop,step ", kMachiningRowOffset,
      kMaxTableRows, start, range.machiningStop, step);
  if (rows > 0) {
    // Without rows there is no first or last diameter to compare, so the note is skipped; the
    // heading is still written.
    noteRowsOffReflector(
        console, 0, dialog.geometry.subDiameter, rowAbscissa(1, start, step),
        rowAbscissa(rows, start, step),
        [](float diameter) { return formatFixed(diameter, 10, 3); });
  }
  reportThenConsole(dialog, report::writeMachiningHeading);
  ConsoleThenReport rowSink(dialog);
  report::writeMachiningRows(rowSink, {start, step, rows}, dialog.geometry);
}

}  // namespace ringfocus
