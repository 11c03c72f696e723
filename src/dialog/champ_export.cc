#include "dialog/champ_export.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "design/profile/reflector_height.h"
#include "dialog/export_file.h"
#include "dialog/range_answers.h"
#include "io/layout.h"
#include "io/number_answers.h"

namespace ringfocus {
namespace {

struct ChampObject {
  const char* question;
  const char* variable;  // name of a point's height without its index
  const char* header;    // first line of the reflector object
  HeightAt height;
  bool mainReflector;
};

// The node table's field.
std::string nodeField(float value) {
  return formatScaledExponent(value, 13, 6);
}

// The point's name, index without blanks: zsub1, zsub10, zsub1000.
std::string pointName(const ChampObject& object, std::int32_t i) {
  return object.variable + std::to_string(i);
}

void writeFocalPoint(LineFile& file) {
  file.line("z_focal_point   real_variable");
  file.line("(");
  file.line("  value    : 0.0");
  file.line(")");
  file.line("");
}

void writeVariable(LineFile& file, std::string_view name, float height) {
  static const Layout kValue(R"("   value    : ", 1PE13.6)");
  file.line(std::string(name) + "   real_variable");
  file.line("(");
  writeLayout(file, kValue, {height});
  file.line(")");
  file.line("");
}

// The colons of the three attribute lines stand in column 20.
void writeObjectHeader(LineFile& file, const char* header,
                       const LengthUnit& unit) {
  static const Layout kOffset(
      R"x('  z_offset         : "ref(z_focal_point)"', A3, ",")x");
  static const Layout kUnit(R"("  length_unit      :", A3, ",")");
  file.line(header);
  file.line("(");
  writeLayout(file, kOffset, {std::string_view(unit.label)});
  writeLayout(file, kUnit, {std::string_view(unit.label)});
  file.line("  nodes            : table");
  file.line("    (");
}

void writeNode(LineFile& file, float radius, std::string_view name) {
  std::string row = "    " + formatScaledExponent(radius, 13, 6) + "   ";
  row.append("\"ref(").append(name).append(")\"");
  file.line(row);
}

void exportSpline(Dialog& dialog, const ChampObject& object) {
  Console& console = dialog.console;
  console.openLine(object.question);
  if (NYES(console) != 1) return;

  std::unique_ptr<LineFile> file = openExportFile(dialog);
  const LengthUnit& unit = readLengthUnit(console, dialog.state.lengthUnitCode);
  writeFocalPoint(*file);
  const PointRange range = readPointRange(console, dialog.state.ranges);
  const DesignState& state = dialog.state;
  if (object.mainReflector)
    notePointsOffReflector(console, range, state.subDiameter,
                           state.mainDiameter, nodeField);
  else
    notePointsOffReflector(console, range, 0, state.subDiameter, nodeField);
  // Every variable precedes the object that refers to it; a node's radius
  // is the one its variable's height was taken at.
  for (std::int32_t i = 1; i <= range.count; ++i) {
    writeVariable(*file, pointName(object, i),
                  object.height(dialog.state, pointRadius(range, i)));
  }
  writeObjectHeader(*file, object.header, unit);
  for (std::int32_t i = 1; i <= range.count; ++i)
    writeNode(*file, pointRadius(range, i), pointName(object, i));
  file->line("    )");
  file->line(")");
  file->line("");
  file->close();
}

}  // namespace

void champSubreflector(Dialog& dialog) {
  exportSpline(dialog, {" CHAMP subreflector spline w/ variable Z? ", "zsub",
                        "ring_focus_sub_reflector  spline_circ_sym_reflector",
                        subreflectorHeight, false});
}

void champMainReflector(Dialog& dialog) {
  exportSpline(dialog, {" CHAMP main reflector spline w/ variable Z? ", "zmain",
                        "ring_focus_main_reflector  spline_circ_sym_reflector",
                        champMainHeight, true});
}

}  // namespace ringfocus
