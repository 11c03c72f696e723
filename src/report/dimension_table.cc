/*
 * Turns a constant table of labels, units and member pointers into the rows that describe a solved
 * design, and prints a design through them. The first call of dimensionRows() builds a Layout for
 * each entry from its label and decimals; later calls return the same rows. writeDimensions()
 * follows the order of that table, and the report reader reads the block back through the same
 * rows, so a changed label or order affects both.
 */
#include "report/dimension_table.h"

#include <string>
#include <vector>

#include "design/units.h"
#include "report/report_model.h"

namespace ringfocus::report {
namespace {

struct Entry {
  std::string_view label;  // 28 characters
  // One digit, 0 to 9, because notation() writes it as a single character.
  int decimals;
  std::string_view pageName, csvName, jsonKey;
  UnitKind unit;
  float SolvedGeometry::*member;
  // Divides the stored value for printing, so it must not be zero; 1 prints the member as it is.
  float scale;
};

// clang-format off
constexpr Entry kEntries[kDimensionCount] = {
    {" Axis offset d:             ", 5, "Axis offset d (focal ring radius)",
     "axis offset d", "axisOffset", UnitKind::kLength,
     &SolvedGeometry::axisOffset, 1},
    {" Effective f/D:             ", 5, "Effective f/D",
     "effective f/D", "effectiveFD", UnitKind::kNone,
     &SolvedGeometry::effectiveFD, 1},
    {" Main Vertex to feed:       ", 4, "Main vertex to feed",
     "main vertex to feed", "mainVertexToFeed", UnitKind::kLength,
     &SolvedGeometry::mainVertexToFeed, 1},
    {" Feed to subreflect.:       ", 4, "Feed to subreflector vertex",
     "feed to subreflector vertex", "feedToSubreflectorVertex",
     UnitKind::kLength, &SolvedGeometry::feedToSubVertex, 1},
    {" Main reflector depth:      ", 4, "Main reflector depth",
     "main reflector depth", "mainReflectorDepth", UnitKind::kLength,
     &SolvedGeometry::mainDepth, 1},
    {" Vertex to subr. Top:       ", 4, "Main vertex to subreflector top",
     "main vertex to subreflector top", "mainVertexToSubreflectorTop",
     UnitKind::kLength, &SolvedGeometry::subTopHeight, 1},
    {" Axis tilt:                 ", 2, "Axis tilt \u03b1",
     "axis tilt", "axisTiltDeg", UnitKind::kDegrees,
     &SolvedGeometry::axisTilt, kDegree},
    {" Ellipse 2*C:               ", 4, "Ellipse 2c",
     "ellipse 2c", "ellipse2c", UnitKind::kLength,
     &SolvedGeometry::ellipse2c, 1},
    {" Eccentricity:              ", 5, "Eccentricity",
     "eccentricity", "eccentricity", UnitKind::kNone,
     &SolvedGeometry::eccentricity, 1},
};
// clang-format on

// The label as a literal and one F9 field: " Axis tilt: ...", F9.2
std::string notation(const Entry& e) {
  std::string text;
  text.append(1, '"').append(e.label).append("\", F9.");
  // With 4 decimals, '0' + 4 is the character 4 and the notation ends in F9.4.
  text.append(1, static_cast<char>('0' + e.decimals));
  return text;
}

}  // namespace

std::span<const DimensionRow> dimensionRows() {
  static const std::vector<DimensionRow> kRows = [] {
    std::vector<DimensionRow> rows;
    for (const Entry& e : kEntries) {
      // The names are views of string literals, so the rows may keep them for the whole run.
      rows.push_back({Layout(notation(e)), e.pageName, e.csvName, e.jsonKey,
                      e.unit, e.member, e.scale, e.decimals});
    }
    return rows;
  }();
  return kRows;
}

void writeDimensions(LineSink& sink, const SolvedGeometry& geometry) {
  for (const DimensionRow& row : dimensionRows()) {
    writeLayout(sink, row.line, {geometry.*row.member / row.scale});
  }
}

}  // namespace ringfocus::report
