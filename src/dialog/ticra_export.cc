#include "dialog/ticra_export.h"

#include <cstdint>
#include <memory>
#include <string>

#include "design/profile/reflector_height.h"
#include "dialog/export_file.h"
#include "io/layout.h"
#include "io/number_answers.h"

namespace ringfocus {
namespace {

struct TicraTable {
  const char* question;
  const Layout& title;    // start and stop diameters
  std::int32_t lastFlag;  // third integer of line 2: 1 sub, 0 main
  HeightAt height;
};

// The title's diameter field.
std::string titleDiameter(float diameter) {
  return formatFixed(diameter, 8, 3);
}

void exportTable(Dialog& dialog, const TicraTable& table) {
  static const Layout kCounts("3I4");
  static const Layout kRow("2E18.10");

  Console& console = dialog.console;
  console.openLine(table.question);
  if (NYES(console) != 1) return;

  std::unique_ptr<LineFile> file = openExportFile(dialog);
  const PointRange range = readPointRange(console, dialog.state.ranges);
  const DesignState& state = dialog.state;
  if (table.lastFlag == 1)
    notePointsOffReflector(console, range, 0, state.subDiameter, titleDiameter);
  else
    notePointsOffReflector(console, range, state.subDiameter,
                           state.mainDiameter, titleDiameter);
  writeLayout(*file, table.title, {range.start, range.stop});
  writeLayout(*file, kCounts, {range.count, std::int32_t{1}, table.lastFlag});
  for (std::int32_t i = 1; i <= range.count; ++i) {
    const float radius = pointRadius(range, i);
    writeLayout(*file, kRow, {radius, table.height(dialog.state, radius)});
  }
  file->close();
}

}  // namespace

void ticraSubreflector(Dialog& dialog) {
  static const Layout kTitle(
      R"(" Displaced axis subreflector inner dia: ", F8.3, " outer: ", F8.3)");
  exportTable(dialog, {" Ticra output of subreflector? ", kTitle, 1,
                       subreflectorHeight});
}

void ticraMainReflector(Dialog& dialog) {
  static const Layout kTitle(
      R"(" Displaced axis reflector inner dia: ", F8.3, " outer: ", F8.3)");
  exportTable(dialog,
              {" Ticra output of main reflector? ", kTitle, 0, parabolaHeight});
}

}  // namespace ringfocus
