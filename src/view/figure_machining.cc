/*
 * Splits the machining table in one pass into a curve within the rim and a curve beyond it, then
 * draws both on ranges taken from the two together. The pass follows the table's order and
 * compares each row's side with that of the row before. A rim diameter without a value becomes
 * NaN, which puts every row inside and leaves out the rim lines.
 */
#include <cmath>

#include "svg/chart.h"
#include "view/figure_tables.h"
#include "view/pattern_points.h"

namespace ringfocus::view {

Figure machiningFigure(int n, const MachiningTable& table,
                       const Number& rimDiameter, const std::string& unit) {
  const std::vector<Point> rows = tablePoints(table, 0, 1);
  const double rim = valueOr(rimDiameter, NAN);
  // Rows within the rim solid, those beyond dashed; a row on each side of
  // the rim joins the two.
  Series inside{"depth below the subreflector top", {}, {colour::kBlue, 2}};
  Series beyond{"extrapolated beyond the rim", {}, {colour::kRed, 2, "6 4"}};
  const double nan = std::nan("");
  // The first row overwrites this before it is compared.
  bool lastInside = true;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The tolerance keeps a row printed at the rim inside, and the negated comparison is true for
    // a NaN rim.
    const bool in = !(std::fabs(rows[i].x) > rim * (1 + 1e-6));
    Series& current = in ? inside : beyond;
    // With a rim of 3, rows 2.9, 3.0 and 3.1 give 2.9, 3.0, NaN inside and NaN, 3.0, 3.1 beyond:
    // the shared row closes the gap, and the NaNs stop separate stretches of one curve from being
    // joined.
    if (i > 0 && in != lastInside) {
      (lastInside ? inside : beyond).points.push_back({nan, nan});
      current.points.push_back({nan, nan});
      current.points.push_back(rows[i - 1]);
    }
    current.points.push_back(rows[i]);
    lastInside = in;
  }
  std::vector<Series> curves{inside, beyond};
  Range x = roundRange(dataRangeX(curves));
  Range y = roundRange(dataRangeY(curves));
  if (std::isfinite(rim)) {
    x.hi = std::max(x.hi, rim);
  }
  Chart chart({figureId(n, "machining"), "Subreflector machining profile",
               "diameter" + unitSuffix(unit),
               "depth below the top" + unitSuffix(unit), x, y});
  if (std::isfinite(rim)) {
    for (double side : {-rim, rim}) {
      // A table of positive diameters alone may have no room for the line at -rim.
      if (side < x.lo || side > x.hi) continue;
      chart.segment({side, y.lo}, {side, y.hi}, {colour::kGrey, 1.2, "3 3"});
      chart.label({side, y.hi}, "rim, diameter " + rimDiameter.text,
                  {12, Anchor::kEnd, "#333"}, {-5, 16});
    }
  }
  if (!inside.points.empty()) chart.curve(inside);
  if (!beyond.points.empty()) chart.curve(beyond);
  if (rows.size() <= 60) {
    for (const Point& p : rows)
      chart.mark(p, MarkerShape::kCircle, colour::kBlue);
  }
  Figure f;
  f.name = figureName(n, "machining");
  f.title = "Machining profile";
  f.caption = "Subreflector depth below its top against diameter, " +
              std::to_string(table.rows.size()) +
              " rows; beyond the rim (diameter " + rimDiameter.text +
              ") the spline's end cubic extrapolates.";
  f.svg = chart.finish();
  return f;
}

}  // namespace ringfocus::view
