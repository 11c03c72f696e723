/*
 * Plots the three loss columns of a sweep against its first column and marks the row with the
 * highest total. The mode decides the axis names, the caption and the unit of the marked position,
 * since either the beamwidth or the level is varied while the other is fixed. The chart must exist
 * before the mark, because the label is placed by view coordinates.
 */
#include <cmath>

#include "svg/chart.h"
#include "view/figure_tables.h"
#include "view/pattern_points.h"

namespace ringfocus::view {

Figure sweepFigure(int n, const Sweep& sweep) {
  const bool byBeamwidth = sweep.mode == Sweep::Mode::kBeamwidth;
  const std::vector<Series> curves = {
      {"spillover", tablePoints(sweep, 0, 1), {colour::kOrange, 2, "7 4"}},
      {"taper", tablePoints(sweep, 0, 2), {colour::kGreen, 2, "2 3"}},
      {"total", tablePoints(sweep, 0, 3), {colour::kBlue, 2.6}}};
  Range y = roundRange(dataRangeY(curves));
  y.hi = std::max(y.hi, 0.0);
  Chart chart(
      {figureId(n, "sweep"),
       byBeamwidth ? "Illumination losses against feed beamwidth"
                   : "Illumination losses against beamwidth level",
       byBeamwidth ? "feed beamwidth (deg)" : "level at the beamwidth (dB)",
       "loss (dB)", roundRange(dataRangeX(curves)), y});
  for (const Series& c : curves) chart.curve(c);
  // The row count stands for "none found": a sweep without any total gets no mark.
  std::size_t best = sweep.rows.size();
  for (std::size_t i = 0; i < sweep.rows.size(); ++i) {
    const auto& total = sweep.rows[i][3].value;
    // The largest total wins, so of -2.1, -1.4 and -1.8 dB the second is chosen, and a tie keeps
    // the earlier row. Testing for "none found" first avoids indexing past the end.
    if (total &&
        (best == sweep.rows.size() || *total > *sweep.rows[best][3].value)) {
      best = i;
    }
  }
  Figure f;
  f.name = figureName(n, "sweep");
  f.title = "Loss sweep";
  f.caption =
      std::string("Spillover, taper and total loss ") +
      (byBeamwidth ? "at a level of " + sweep.fixed.text + " dB"
                   : "at a beamwidth of " + sweep.fixed.text + "\u00b0") +
      ", " + std::to_string(sweep.rows.size()) + " rows.";
  if (best < sweep.rows.size()) {
    const auto& row = sweep.rows[best];
    const std::string at = row[0].text + (byBeamwidth ? "\u00b0" : " dB");
    const Point top{valueOr(row[0], NAN), *row[3].value};
    // Below the point when it lies near the top edge.
    const bool nearTop = chart.toView(top).y < chart.plotTop() + 30;
    // View coordinates grow downward, so the offset of 24 puts the label below the point and -12
    // puts it above.
    chart.mark(top, MarkerShape::kCircle, colour::kRed,
               "best total " + withMinusSign(row[3].text) + " dB at " + at,
               {0, nearTop ? 24.0 : -12.0}, Anchor::kMiddle);
    f.caption += " Best total " + withMinusSign(row[3].text) + " dB at " +
                 withMinusSign(at) + ".";
  }
  f.svg = chart.finish();
  return f;
}

}  // namespace ringfocus::view
