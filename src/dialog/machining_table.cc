#include "dialog/machining_table.h"

#include <cstdint>

#include "design/profile/reflector_height.h"
#include "design/table_range.h"
#include "dialog/both_sinks.h"
#include "dialog/range_answers.h"
#include "dialog/span_note.h"
#include "io/layout.h"
#include "io/number_answers.h"

namespace ringfocus {

void machiningTable(Dialog& dialog) {
  static const Layout kHeader(
      R"(/, " Subreflector dimensions", /, "   Diameter   Depth  ")");
  static const Layout kRow("F10.3, F9.3");

  Console& console = dialog.console;
  console.openLine(" Output subreflector machining dimensions? ");
  if (NYES(console) != 1) return;

  // The range keeps its values from the last table for what an answer
  // leaves empty.
  DesignState::Ranges& range = dialog.state.ranges;
  float& start = range.machiningStart;
  float& step = range.machiningStep;
  const std::int64_t rows = readTableRange(
      console, " Enter diameter  start,stop,step ", kMachiningRowOffset,
      kMaxTableRows, start, range.machiningStop, step);
  if (rows > 0) {
    noteRowsOffReflector(
        console, 0, dialog.state.subDiameter, rowAbscissa(1, start, step),
        rowAbscissa(rows, start, step),
        [](float diameter) { return formatFixed(diameter, 10, 3); });
  }
  reportThenConsole(dialog, [](LineSink& sink) { writeLayout(sink, kHeader); });

  for (std::int64_t i = 1; i <= rows; ++i) {
    const float diameter = rowAbscissa(i, start, step);
    const float depth = machiningDepth(dialog.state, diameter);
    consoleThenReport(dialog, [&](LineSink& sink) {
      writeLayout(sink, kRow, {diameter, depth});
    });
  }
}

}  // namespace ringfocus
