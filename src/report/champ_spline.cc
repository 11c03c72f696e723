/*
 * Writes a reflector's profile as CHAMP objects, through one path for both reflectors. The public
 * functions pick a ChampObject, and writeSpline walks the point range twice, first for the height
 * variables and then for the node table that refers to them by name. Names and radii are worked
 * out afresh in both passes from the same index, which is what keeps reference and variable
 * together. The output goes line by line to the caller's sink.
 */
#include "report/champ_spline.h"

#include <cstdint>
#include <string_view>

#include "design/geometry/reflector_height.h"
#include "design/units.h"
#include "io/layout.h"

namespace ringfocus {
namespace {

// What differs between the two reflectors; the writing code has no other case for either.
struct ChampObject {
  const char* variable;  // name of a point's height without its index
  const char* header;    // first line of the reflector object
  HeightAt height;
};

constexpr ChampObject kSubreflector{
    "zsub", "ring_focus_sub_reflector  spline_circ_sym_reflector",
    subreflectorHeight};
constexpr ChampObject kMainReflector{
    "zmain", "ring_focus_main_reflector  spline_circ_sym_reflector",
    champMainHeight};

// The point's name, index without blanks: zsub1, zsub10, zsub1000.
std::string pointName(const ChampObject& object, std::int32_t i) {
  return object.variable + std::to_string(i);
}

void writeVariable(LineSink& sink, std::string_view name, float height) {
  // One digit stands before the point, so 0.0125 is written as 1.250000E-02 with one blank to fill
  // the 13 columns.
  static const Layout kValue(R"("   value    : ", 1PE13.6)");
  sink.line(std::string(name) + "   real_variable");
  sink.line("(");
  writeLayout(sink, kValue, {height});
  sink.line(")");
  sink.line("");
}

// The colons of the three attribute lines stand in column 20.
void writeObjectHeader(LineSink& sink, const char* header,
                       const LengthUnit& unit) {
  // The raw string needs its own delimiter x: the text holds a parenthesis followed by a quote,
  // which would end a plain raw string early.
  static const Layout kOffset(
      R"x('  z_offset         : "ref(z_focal_point)"', A3, ",")x");
  static const Layout kUnit(R"("  length_unit      :", A3, ",")");
  sink.line(header);
  sink.line("(");
  writeLayout(sink, kOffset, {std::string_view(unit.label)});
  writeLayout(sink, kUnit, {std::string_view(unit.label)});
  sink.line("  nodes            : table");
  sink.line("    (");
}

void writeNode(LineSink& sink, float radius, std::string_view name) {
  std::string row = "    " + champNodeField(radius) + "   ";
  // The reference is quoted and must match the variable's name letter for letter, hence pointName
  // at both places.
  row.append("\"ref(").append(name).append(")\"");
  sink.line(row);
}

// Points count from 1 up to and including range.count. A count of zero writes no variables and an
// object with an empty node table.
void writeSpline(LineSink& sink, const ChampObject& object,
                 const PointRange& range, const SolvedGeometry& design,
                 const LengthUnit& unit) {
  // Every variable precedes the object that refers to it; a node's radius
  // is the one its variable's height was taken at.
  for (std::int32_t i = 1; i <= range.count; ++i) {
    writeVariable(sink, pointName(object, i),
                  object.height(design, pointRadius(range, i)));
  }
  writeObjectHeader(sink, object.header, unit);
  for (std::int32_t i = 1; i <= range.count; ++i)
    writeNode(sink, pointRadius(range, i), pointName(object, i));
  // Closes the node table and then the object, both opened in writeObjectHeader.
  sink.line("    )");
  sink.line(")");
  sink.line("");
}

}  // namespace

std::string champNodeField(float value) {
  // Width 13 with 6 decimals, the same form as the heights in writeVariable.
  return formatScaledExponent(value, 13, 6);
}

void writeChampFocalPoint(LineSink& sink) {
  sink.line("z_focal_point   real_variable");
  sink.line("(");
  sink.line("  value    : 0.0");
  sink.line(")");
  sink.line("");
}

void writeChampSubreflectorSpline(LineSink& sink, const PointRange& range,
                                  const SolvedGeometry& design,
                                  const LengthUnit& unit) {
  writeSpline(sink, kSubreflector, range, design, unit);
}

void writeChampMainReflectorSpline(LineSink& sink, const PointRange& range,
                                   const SolvedGeometry& design,
                                   const LengthUnit& unit) {
  writeSpline(sink, kMainReflector, range, design, unit);
}

void writeChampSubreflector(LineSink& sink, const PointRange& range,
                            const SolvedGeometry& design,
                            const LengthUnit& unit) {
  // Comes first because the object's z_offset refers to z_focal_point.
  writeChampFocalPoint(sink);
  writeChampSubreflectorSpline(sink, range, design, unit);
}

void writeChampMainReflector(LineSink& sink, const PointRange& range,
                             const SolvedGeometry& design,
                             const LengthUnit& unit) {
  writeChampFocalPoint(sink);
  writeChampMainReflectorSpline(sink, range, design, unit);
}

}  // namespace ringfocus
