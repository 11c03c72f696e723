// The subreflector machining table: its heading and its rows of depth below
// the subreflector's top against diameter.
#pragma once

#include <cstdint>

#include "design/geometry/solved_geometry.h"
#include "io/layout.h"
#include "io/line_sink.h"

namespace ringfocus::report {

struct MachiningLines {
  // After an empty line.
  Layout title{R"(" Subreflector dimensions")"};
  Layout columns{R"("   Diameter   Depth  ")"};
  Layout row{"F10.3, F9.3"};  // diameter, depth
};
const MachiningLines& machiningLines();

// Diameters start + (i - 1) * step for rows i = 1..rows.
struct DiameterRange {
  float start = 0;
  float step = 0;
  std::int64_t rows = 0;
};

// The empty line, the title and the column heading.
void writeMachiningHeading(LineSink& sink);

// One row per diameter of the range: the diameter and the subreflector's
// depth there (0 at its top, negative below it).
void writeMachiningRows(LineSink& sink, const DiameterRange& range,
                        const SolvedGeometry& design);

}  // namespace ringfocus::report
