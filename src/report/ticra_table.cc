/*
 * Writes both reflectors' profile tables through one shared routine: the two public writers differ
 * only in the title, the integer flag and the height function they pass to it.
 */
#include "report/ticra_table.h"

#include <cstdint>

#include "design/geometry/reflector_height.h"
#include "io/layout.h"

namespace ringfocus {
namespace {

// The radii come from pointRadius with i counted from 1, so a count of zero or less leaves just
// the title and the counts line.
void writeTable(LineSink& sink, const Layout& title, std::int32_t lastFlag,
                HeightAt height, const PointRange& range,
                const SolvedGeometry& design) {
  static const Layout kCounts("3I4");
  static const Layout kRow("2E18.10");
  writeLayout(sink, title, {range.start, range.stop});
  writeLayout(sink, kCounts, {range.count, std::int32_t{1}, lastFlag});
  for (std::int32_t i = 1; i <= range.count; ++i) {
    // The radius is computed once and used for both columns, so each height belongs to the radius
    // printed beside it.
    const float radius = pointRadius(range, i);
    writeLayout(sink, kRow, {radius, height(design, radius)});
  }
}

}  // namespace

std::string ticraDiameterField(float diameter) {
  return formatFixed(diameter, 8, 3);
}

void writeTicraSubreflector(LineSink& sink, const PointRange& range,
                            const SolvedGeometry& design) {
  static const Layout kTitle(
      R"(" Displaced axis subreflector inner dia: ", F8.3, " outer: ", F8.3)");
  writeTable(sink, kTitle, 1, subreflectorHeight, range, design);
}

void writeTicraMainReflector(LineSink& sink, const PointRange& range,
                             const SolvedGeometry& design) {
  static const Layout kTitle(
      R"(" Displaced axis reflector inner dia: ", F8.3, " outer: ", F8.3)");
  writeTable(sink, kTitle, 0, parabolaHeight, range, design);
}

}  // namespace ringfocus
