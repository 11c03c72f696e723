// The nine dimensions of a solved design, in the order the report prints
// them: how each is labelled in the report, on the viewer's page, in its
// CSV and JSON, in which unit, and where the design keeps it.
#pragma once

#include <span>
#include <string_view>

#include "design/geometry/solved_geometry.h"
#include "io/layout.h"
#include "io/line_sink.h"

namespace ringfocus::report {

enum class UnitKind { kLength, kDegrees, kNone };  // kLength: the design's

struct DimensionRow {
  Layout line;                // the report line: label and one F9 field
  std::string_view pageName;  // HTML
  std::string_view csvName;   // the CSV's quantity column
  std::string_view jsonKey;   // key in the JSON's "dimensions" object
  UnitKind unit;
  float SolvedGeometry::*member;  // where the design keeps it
  float scale;                    // printed value = member / scale
  int decimals;                   // digits after the point in the report
};

// Indexed by Dimension (report_model.h).
std::span<const DimensionRow> dimensionRows();

// The dimension block of the design, one line per row.
void writeDimensions(LineSink& sink, const SolvedGeometry& geometry);

}  // namespace ringfocus::report
