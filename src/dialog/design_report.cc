/*
 * Solves one design from the f/D answer and reports it, header first, then dimensions with at most
 * one warning.
 */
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
  SolvedGeometry& geometry = dialog.geometry;
  applyFeedAnswer(
      geometry,
      readAcceptedNumber(dialog.console,
                         " Enter effective f/D (or -feed subtended angle) ",
                         geometry.effectiveFD, refuseFeedAnswer));

  // Without a solution the run goes on: the dimensions are still computed and written, and found
  // reaches checkDesign to select the warning.
  const bool found = solveAxisOffset(geometry);
  if (!found) {
    dialog.console.line(
        " No axis offset satisfies the path-length condition for these"
        " dimensions");
  }
  report::writeHeader(dialog.report, geometry);
  computeDimensions(geometry);
  // Both checks come after computeDimensions. A design warning takes precedence; the feed is
  // examined only when there is none.
  const char* warning = report::designWarning(checkDesign(geometry, found));
  if (warning == nullptr) warning = report::feedWarning(feedHazardOf(geometry));
  report::writeDimensions(dialog.report, geometry);
  if (warning != nullptr) dialog.report.line(warning);
  report::writeDimensions(dialog.console, geometry);
  if (warning != nullptr) dialog.console.line(warning);
}

}  // namespace ringfocus
