/*
 * Draws a pattern table's rows as a curve and lays over it marks computed from the solved design,
 * mirrored to the sides the table covers. The marks are made before the axes because both ranges
 * must hold them. Marks, legend and caption read the same lobes, so a first null or sidelobe that
 * was not found is absent from all three. Without lobes there are no marks, and the caption gives
 * the reason instead.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "svg/chart.h"
#include "view/figure_tables.h"
#include "view/pattern_points.h"

namespace ringfocus::view {
namespace {

constexpr double kDynamicRangeDb = 60;  // shown below the table's maximum
constexpr double kDeepestMarkDb = 100;  // a null below this is drawn here

std::string fixed(double value, int decimals) {
  char text[32];
  // Adding 0.0 turns a negative zero into plain zero, which then prints without a sign.
  std::snprintf(text, sizeof text, "%.*f", decimals, value + 0.0);
  return withMinusSign(text);
}

// Decimals that give four significant digits of the beamwidth: a place is
// then stated to a thousandth of it.
int abscissaDecimals(double beamwidth) {
  // A beamwidth of 25 gives 2 decimals, 1.234 gives 3 and 0.05 gives 5. The argument must be
  // positive, since the logarithm of zero is infinite and cannot be converted to int.
  return std::clamp(3 - static_cast<int>(std::floor(std::log10(beamwidth))), 1,
                    9);
}

// The sides of the axis the table covers: marks are drawn at -x, +x or
// both.
std::vector<double> sidesOf(const std::vector<Point>& rows) {
  bool left = false, right = false;
  for (const Point& p : rows) {
    if (!std::isfinite(p.x)) continue;
    left = left || p.x < 0;
    // Boresight itself counts as right, so a table with the single row x = 0 still gets its marks.
    right = right || p.x >= 0;
  }
  std::vector<double> sides;
  // The right side goes first because marksOf labels the first side of this list.
  if (right) sides.push_back(1);
  if (left) sides.push_back(-1);
  return sides;
}

// A marker waiting to be charted. `color` is only a view, so the text it refers to must outlive
// the mark.
struct Mark {
  Point at;
  MarkerShape shape;
  std::string_view color;
  std::string label;
};

// The computed marks on the table's level scale, right side first.
std::vector<Mark> marksOf(const PatternLobes& p,
                          const std::vector<double>& sides) {
  std::vector<Mark> marks;
  // Dereferenced unchecked: patternFigure asks for marks only when the lobes exist.
  const Lobes& l = *p.lobes;
  const double bottom = p.boresightDb - kDeepestMarkDb;
  for (double side : sides) {
    // Only one side carries text, so mirrored marks do not repeat it; a table covering the left
    // alone is labelled there.
    const bool labelled = side == sides.front();
    marks.push_back({{side * l.halfPower, p.boresightDb - 3},
                     MarkerShape::kDiamond,
                     colour::kRed,
                     labelled ? "\u22123 dB" : ""});
    if (l.firstNull) {
      // Lobe levels are relative to boresight, so boresightDb is added to reach the table's scale.
      // A deeper null is raised to the limit, which stops it from stretching the level axis
      // without bound.
      marks.push_back({{side * l.firstNull->at,
                        std::max(bottom, p.boresightDb + l.firstNull->levelDb)},
                       MarkerShape::kSquare,
                       colour::kPurple,
                       labelled ? "null" : ""});
    }
    if (l.firstSidelobe) {
      marks.push_back(
          {{side * l.firstSidelobe->at,
            p.boresightDb + l.firstSidelobe->levelDb},
           MarkerShape::kTriangle,
           colour::kGreen,
           labelled ? "sidelobe " + fixed(l.firstSidelobe->levelDb, 1) + " dB"
                    : ""});
    }
  }
  return marks;
}

// What the caption states of the computed marks and of the table's step.
std::string marksText(const PatternLobes& p, bool uSpace) {
  const std::string unit = uSpace ? "" : "\u00b0";
  const std::string at = uSpace ? " at U = " : " at ";
  if (!p.lobes) {
    return " The marks are not computed: " + p.whyNot + ".";
  }
  const Lobes& l = *p.lobes;
  const int decimals = abscissaDecimals(l.beamwidth());
  std::string text = " Computed from the design: beamwidth " +
                     fixed(l.beamwidth(), decimals) + unit +
                     (uSpace ? " in U" : "") +
                     " (full width 3 dB below "
                     "boresight)";
  if (l.firstNull) {
    const double depth = l.firstNull->levelDb;
    text += ", first null" + at + fixed(l.firstNull->at, decimals) + unit +
            (depth < -kDeepestMarkDb
                 ? " (below " + fixed(-kDeepestMarkDb, 0) + " dB)"
                 : " (" + fixed(depth, 2) + " dB)");
  }
  if (l.firstSidelobe) {
    text += ", first sidelobe " + fixed(l.firstSidelobe->levelDb, 2) + " dB" +
            at + fixed(l.firstSidelobe->at, decimals) + unit;
  }
  text += ".";
  if (p.finerStep) {
    // Ten of the finer steps set the precision, as a beamwidth would: a step of 0.05 gives 0.5,
    // hence 4 decimals and "0.0500".
    const int stepDecimals = abscissaDecimals(*p.finerStep * 10);
    // tableStep is read on the strength of finerStep alone, so the two must be set together.
    text += " The table's step of " + fixed(*p.tableStep, stepDecimals) + unit +
            " undersamples the main lobe (more than a tenth of the "
            "beamwidth); a step of " +
            fixed(*p.finerStep, stepDecimals) + unit + " or less would not.";
  }
  return text;
}

}  // namespace

Figure patternFigure(int n, int feedNumber, int k, const Feed& feed,
                     const PatternTable& table, const PatternLobes& lobes) {
  const bool uSpace = table.kind == PatternTable::Kind::kUSpace;
  const std::vector<Point> rows = patternPoints(table);
  const std::vector<Mark> marks =
      lobes.lobes ? marksOf(lobes, sidesOf(rows)) : std::vector<Mark>{};
  Series curve{"", rows, {colour::kBlue, 1.6}};
  Series marked{"", {}, {}};
  for (const Mark& m : marks) marked.points.push_back(m.at);
  // Every mark lies inside the plot, wherever the table stops.
  Range x = dataRangeX({curve, marked});
  Range y = dataRangeY({curve});
  // With a peak of 40 and rows down to -90 the axis first stops at -20; a null mark at -60 then
  // lowers it to -60.
  y.lo = std::max(y.lo, y.hi - kDynamicRangeDb);
  for (const Mark& m : marks) {
    y.lo = std::min(y.lo, m.at.y);
    y.hi = std::max(y.hi, m.at.y);
  }
  // Rounding follows the widening, so the ends of the axis are round even when a mark sets them.
  y = roundRange(y);
  const std::string level =
      uSpace || table.block.normalized ? "relative level (dB)" : "level (dBi)";
  const std::string what = uSpace ? "U-space pattern" : "Angular pattern";
  Chart chart(
      {figureId(n, "pattern", k),
       what + " " + std::to_string(k) + ", feed " + std::to_string(feedNumber),
       uSpace ? "U = sin \u03b8 \u00b7 D / \u03bb" : "angle \u03b8 (deg)",
       level, roundRange(x), y});
  chart.curve(curve);
  for (const Mark& m : marks) chart.mark(m.at, m.shape, m.color, m.label);
  // Marks exist only if lobes.lobes is set, which makes the dereferences below valid.
  if (!marks.empty()) {
    chart.legendMarker("3 dB below boresight", MarkerShape::kDiamond,
                       colour::kRed);
    if (lobes.lobes->firstNull) {
      chart.legendMarker("first null", MarkerShape::kSquare, colour::kPurple);
    }
    if (lobes.lobes->firstSidelobe) {
      chart.legendMarker("first sidelobe", MarkerShape::kTriangle,
                         colour::kGreen);
    }
  }
  Figure f;
  f.name = figureName(n, "pattern", k);
  f.title = what + " " + std::to_string(k);
  f.caption = what + " after feed " + std::to_string(feedNumber) + " (" +
              feed.beamwidthDeg.text + "\u00b0 at " + feed.levelDb.text +
              " dB), " + std::to_string(table.rows.size()) + " rows";
  // The pattern block's frequency, directivity and diameter are quoted for angular tables only.
  if (!uSpace) {
    const PatternBlock& b = table.block;
    f.caption +=
        ", " + b.frequencyGHz.text + " GHz, directivity " +
        withMinusSign(b.directivityDb.text) +
        " dB without diffraction loss, main diameter " + b.mainDiameter.text +
        (b.unitLabel.empty() ? "" : " ") + b.unitLabel +
        (b.normalized ? "; normalized to boresight" : "; absolute level");
  }
  f.caption +=
      "; the curve joins the report's rows." + marksText(lobes, uSpace);
  f.svg = chart.finish();
  return f;
}

}  // namespace ringfocus::view
