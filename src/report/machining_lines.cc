/*
 * Writes the subreflector machining table to a sink: the caller writes the heading first, then the
 * rows, whose depths are computed one diameter at a time.
 */
#include "report/machining_lines.h"

#include "design/geometry/reflector_height.h"
#include "design/table_range.h"

namespace ringfocus::report {

const MachiningLines& machiningLines() {
  static const MachiningLines kLines;
  return kLines;
}

void writeMachiningHeading(LineSink& sink) {
  sink.line("");
  writeLayout(sink, machiningLines().title);
  writeLayout(sink, machiningLines().columns);
}

void writeMachiningRows(LineSink& sink, const DiameterRange& range,
                        const SolvedGeometry& design) {
  const Layout& row = machiningLines().row;
  // Rows count from 1: with start 0 and step 0.5, row 3 has diameter 1. A count of zero or less
  // writes nothing.
  for (std::int64_t i = 1; i <= range.rows; ++i) {
    const float diameter = rowAbscissa(i, range.start, range.step);
    writeLayout(sink, row, {diameter, machiningDepth(design, diameter)});
  }
}

}  // namespace ringfocus::report
