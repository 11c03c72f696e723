/*
 * Turns the designs of a report into named tables of text cells, and a table into CSV. dataTables
 * walks the designs in order and adds the tables each one has; cells that hold report numbers take
 * the printed text through printedOrEmpty, so no digit is rounded or reformatted on the way.
 * csvText then writes the header and the rows through the same line writer, which quotes cells
 * where needed.
 */
#include "view/data_tables.h"

#include <span>

#include "report/dimension_table.h"
#include "view/design_units.h"

namespace ringfocus::view {

// The report floor's table of the dimensions.
using report::DimensionRow;
using report::dimensionRows;
using report::UnitKind;
namespace {

// The caller's headings must match the N numbers of a row in count and order; nothing here
// compares them.
template <std::size_t N>
void addRows(const Table<N>& table, DataTable& out) {
  out.rows.reserve(table.rows.size());
  for (const auto& row : table.rows) {
    std::vector<std::string>& cells = out.rows.emplace_back();
    cells.reserve(N);
    for (const Number& n : row) cells.push_back(printedOrEmpty(n));
  }
}

DataTable dimensions(const DesignView& v) {
  const Design& d = *v.design;
  const std::string L = v.unit;
  DataTable t{
      figureName(v.number, "dimensions"), {"quantity", "value", "unit"}, {}};
  const std::pair<const char*, const Number*> inputs[] = {
      {"main reflector focal length", &d.focalLength},
      {"subreflector diameter", &d.subDiameter},
      {"main diameter", &d.mainDiameter},
      {"feed half-angle", &d.feedHalfAngleDeg}};
  for (const auto& [name, number] : inputs) {
    const std::string q = name;
    // The half-angle is the one input that is not a length, and it is told apart by its name:
    // renaming it above means changing this test too.
    t.rows.push_back(
        {q, printedOrEmpty(*number), q == "feed half-angle" ? "deg" : L});
  }
  const std::span<const DimensionRow> table = dimensionRows();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const UnitKind unit = table[i].unit;
    // Row i of the report's list names value i of d.dimensions and gives its unit kind, so the two
    // must keep the same order.
    t.rows.push_back({std::string(table[i].csvName),
                      printedOrEmpty(d.dimensions[i]),
                      unit == UnitKind::kDegrees ? "deg"
                      : unit == UnitKind::kNone  ? ""
                                                 : L});
  }
  return t;
}

std::string withUnit(const char* quantity, const std::string& unit) {
  return quantity + unitSuffix(unit);
}

}  // namespace

// Returns a reference, so the empty case needs a string that outlives the call; otherwise the
// result lives only as long as n.
const std::string& printedOrEmpty(const Number& n) {
  static const std::string kEmpty;
  // Tests the value, not the text: a field printed as asterisks has text but no value and gives an
  // empty cell.
  return n.value ? n.text : kEmpty;
}

std::vector<DataTable> dataTables(const std::vector<DesignView>& views) {
  std::vector<DataTable> out;
  for (const DesignView& v : views) {
    const Design& d = *v.design;
    out.push_back(dimensions(v));
    if (d.machining) {
      // The reference is good only until out grows again, so each table is filled before the next
      // one is added.
      DataTable& t = out.emplace_back();
      t.name = figureName(v.number, "machining");
      t.columns = {withUnit("diameter", v.unit),
                   withUnit("depth below the subreflector top", v.unit)};
      // A table that is present but has no rows still comes out, with its header alone.
      addRows(*d.machining, t);
    }
    if (!d.feeds.empty()) {
      DataTable& t = out.emplace_back();
      t.name = figureName(v.number, "feeds");
      t.columns = {"feed", "beamwidth (deg)", "level (dB)", "spillover (dB)",
                   "taper (dB)"};
      int k = 0;
      for (const Feed& f : d.feeds) {
        t.rows.push_back({std::to_string(++k), printedOrEmpty(f.beamwidthDeg),
                          printedOrEmpty(f.levelDb),
                          printedOrEmpty(f.spilloverDb),
                          printedOrEmpty(f.taperDb)});
      }
    }
    // Counts through all feeds of the design: two patterns in the first feed and one in the second
    // are numbered 1, 2 and 3.
    int k = 0;
    for (const Feed& f : d.feeds) {
      for (const PatternTable& p : f.patterns) {
        DataTable& t = out.emplace_back();
        t.name = figureName(v.number, "pattern", ++k);
        const bool u = p.kind == PatternTable::Kind::kUSpace;
        // A U-space table is headed as relative whatever its block says; an angular one only when
        // its block is normalized.
        t.columns = {
            u ? "U = sin(theta)*D/wavelength" : "angle (deg)",
            u || p.block.normalized ? "relative level (dB)" : "level (dBi)"};
        addRows(p, t);
      }
    }
    if (d.sweep) {
      DataTable& t = out.emplace_back();
      t.name = figureName(v.number, "sweep");
      t.columns = {d.sweep->mode == Sweep::Mode::kBeamwidth
                       ? "feed beamwidth (deg)"
                       : "level at the beamwidth (dB)",
                   "spillover (dB)", "taper (dB)", "total (dB)"};
      addRows(*d.sweep, t);
    }
  }
  return out;
}

namespace {

void csvCell(std::string& out, const std::string& cell) {
  if (cell.find_first_of(",\"\n") == std::string::npos) {
    out += cell;
    return;
  }
  out += '"';
  for (char c : cell) {
    // A quote inside a quoted cell is doubled, so say "hi" is written as "say ""hi""".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void csvLine(std::string& out, const std::vector<std::string>& cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += ',';
    csvCell(out, cells[i]);
  }
  out += '\n';
}

}  // namespace

std::string csvText(const DataTable& table) {
  std::string out;
  // A guess of 32 bytes a line, the header included; longer text just makes the string grow.
  out.reserve(32 * (table.rows.size() + 1));
  csvLine(out, table.columns);
  for (const auto& row : table.rows) csvLine(out, row);
  return out;
}

}  // namespace ringfocus::view
