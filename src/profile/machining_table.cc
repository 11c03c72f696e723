#include "profile/machining_table.h"

#include <cstdint>

#include "dialog/answers.h"
#include "dialog/layout.h"
#include "dialog/range_answers.h"
#include "dialog/table_rows.h"
#include "profile/reflector_height.h"

namespace ringfocus {
namespace {

// trunc(quotient + 1.3): a quotient just short of a whole number still
// reaches the stop diameter.
constexpr float kRowOffset = 1.3f;

}  // namespace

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
  const std::int64_t rows =
      readTableRange(console, " Enter diameter  start,stop,step ", kRowOffset,
                     kMaxTableRows, start, range.machiningStop, step);
  write(dialog.report, kHeader);
  write(console, kHeader);

  const DesignState& state = dialog.state;
  for (std::int64_t i = 1; i <= rows; ++i) {
    const float diameter = static_cast<float>(i - 1) * step + start;
    const float depth =
        subreflectorHeight(state, diameter / 2) - state.subTopHeight;
    write(console, kRow, {diameter, depth});
    write(dialog.report, kRow, {diameter, depth});
  }
}

}  // namespace ringfocus
