#include <cmath>
#include <cstdio>

#include "view/figure_tables.h"
#include "view/pattern_marks.h"
#include "view/pattern_points.h"
#include "view/svg/chart.h"

namespace ringfocus::view {
namespace {

constexpr double kDynamicRangeDb = 60;  // shown below the table's maximum
constexpr int kAbscissaDecimals = 4;    // of a beamwidth or sidelobe place

std::string fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value + 0.0);
  return withMinusSign(text);
}

}  // namespace

Figure patternFigure(int n, int feedNumber, int k, const Feed& feed,
                     const PatternTable& table) {
  const bool uSpace = table.kind == PatternTable::Kind::kUSpace;
  const std::vector<Point> rows = patternPoints(table);
  const PatternMarks marks = findPatternMarks(rows);
  Series curve{"", rows, {colour::kBlue, 1.6}};
  Range x = dataRangeX({curve});
  Range y = dataRangeY({curve});
  if (marks.peak) y.lo = std::max(y.lo, marks.peak->y - kDynamicRangeDb);
  y = roundRange(y);
  const std::string level =
      uSpace || table.block.normalized ? "relative level (dB)" : "level (dBi)";
  const std::string what = uSpace ? "U-space pattern" : "Angular pattern";
  Chart chart(
      {figureId(n, "pattern", k),
       what + " " + std::to_string(k) + ", feed " + std::to_string(feedNumber),
       uSpace ? "U = sin \u03b8 \u00b7 D / \u03bb" : "angle \u03b8 (deg)",
       level, x, y});
  chart.curve(curve);
  std::string marksText;
  if (marks.peak) {
    const double half = marks.peak->y - 3;
    // Labels on the outer side of each mark: left of the left ones.
    if (marks.leftHalfPower) {
      chart.mark({*marks.leftHalfPower, half}, MarkerShape::kDiamond,
                 colour::kRed, "\u22123 dB", {-9, 4}, Anchor::kEnd);
    }
    if (marks.rightHalfPower) {
      chart.mark({*marks.rightHalfPower, half}, MarkerShape::kDiamond,
                 colour::kRed, "\u22123 dB", {9, 4});
    }
    for (const auto& lobe : {marks.leftSidelobe, marks.rightSidelobe}) {
      if (!lobe) continue;
      const bool left = lobe->x < marks.peak->x;
      const std::string rel = fixed(lobe->y - marks.peak->y, 1) + " dB";
      chart.mark(*lobe, MarkerShape::kTriangle, colour::kGreen,
                 "sidelobe " + rel, {left ? -9.0 : 9.0, -6},
                 left ? Anchor::kEnd : Anchor::kStart);
    }
    if (marks.leftHalfPower || marks.rightHalfPower) {
      chart.legendMarker("3 dB below the maximum", MarkerShape::kDiamond,
                         colour::kRed);
    }
    if (marks.leftSidelobe || marks.rightSidelobe) {
      chart.legendMarker("first sidelobe", MarkerShape::kTriangle,
                         colour::kGreen);
    }
    if (marks.beamwidth) {
      marksText += " Beamwidth " + fixed(*marks.beamwidth, kAbscissaDecimals) +
                   (uSpace ? "" : "\u00b0") +
                   (marks.beamwidthFromOneSide
                        ? " (twice the width from the table's start)"
                        : "") +
                   ".";
    }
    const auto& lobe =
        marks.rightSidelobe ? marks.rightSidelobe : marks.leftSidelobe;
    if (lobe) {
      marksText += " First sidelobe " + fixed(lobe->y - marks.peak->y, 2) +
                   " dB at " + (uSpace ? "U = " : "") +
                   fixed(lobe->x, kAbscissaDecimals) +
                   (uSpace ? "" : "\u00b0") + ".";
    }
  }
  Figure f;
  f.name = figureName(n, "pattern", k);
  f.title = what + " " + std::to_string(k);
  f.caption = what + " after feed " + std::to_string(feedNumber) + " (" +
              feed.beamwidthDeg.text + "\u00b0 at " + feed.levelDb.text +
              " dB), " + std::to_string(table.rows.size()) + " rows";
  if (!uSpace) {
    const PatternBlock& b = table.block;
    f.caption +=
        ", " + b.frequencyGHz.text + " GHz, directivity " +
        withMinusSign(b.directivityDb.text) +
        " dB without diffraction loss, main diameter " + b.mainDiameter.text +
        (b.unitLabel.empty() ? "" : " ") + b.unitLabel +
        (b.normalized ? "; normalized to boresight" : "; absolute level");
  }
  f.caption += "." + marksText;
  f.svg = chart.finish();
  return f;
}

}  // namespace ringfocus::view
