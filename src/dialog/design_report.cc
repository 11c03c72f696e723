#include "dialog/design_report.h"

#include <cmath>

#include "design/geometry/design_check.h"
#include "design/geometry/design_solution.h"
#include "design/geometry/feed_clearance.h"
#include "dialog/range_answers.h"
#include "io/number_answers.h"
#include "report/design_lines.h"
#include "report/dimension_table.h"

namespace ringfocus {

// What an answer leaves empty (a slash) keeps the previous design's
// effective f/D.
void solveDesign(Dialog& dialog) {
  DesignState& state = dialog.state;
  applyFeedAnswer(state, readAcceptedNumber(
                             dialog.console,
                             " Enter effective f/D (or -feed subtended angle) ",
                             state.effectiveFD, refuseFeedAnswer));

  const bool found = solveAxisOffset(state);
  if (!found) {
    dialog.console.line(
        " No axis offset satisfies the path-length condition for these"
        " dimensions");
  }
  report::writeHeader(dialog.report, state);
  computeDimensions(state);
  const char* warning = report::designWarning(checkDesign(state, found));
  if (warning == nullptr) warning = report::feedWarning(feedHazardOf(state));
  report::writeDimensions(dialog.report, state);
  if (warning != nullptr) dialog.report.line(warning);
  report::writeDimensions(dialog.console, state);
  if (warning != nullptr) dialog.console.line(warning);
}

}  // namespace ringfocus
