/*
 * Renders a finished study as one HTML string, appended from top to bottom, with the figures drawn
 * by the view library's charts. studyPage chooses the sections by what PageInput holds: a null
 * refinement means there is no best design, and the sections about a best are then left out. Two
 * sets of selectors decide whose numbers a figure reads: the map and the cuts take physical optics
 * when it covered the grid, the regions and the ten best take the ranking, while the budget and
 * warning tables stay with ray optics. The formatting helpers return either plain text or ready
 * HTML, so a caller must know which it has before it escapes it.
 */
#include "study/study_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "design/units.h"
#include "drawing/cross_section_drawing.h"
#include "study/design_rows.h"
#include "study/optimum_region.h"
#include "study/tolerance_section.h"
#include "svg/chart.h"

namespace ringfocus::study {
namespace {

using view::Anchor;
using view::Chart;
using view::ChartAxes;
using view::crossSectionDrawing;
using view::CrossSectionDrawing;
using view::drawingSpan;
using view::escapeXml;
using view::MarkerShape;
using view::Point;
using view::Range;
using view::roundRange;
using view::roundTicks;
using view::Series;
using view::Stroke;
using view::SvgCanvas;
using view::tickLabel;

// Shared by the map's cells, the bands of the cuts and their legend entries, so that one grey
// means a warning throughout the page. It lies off the colour scale, so a warned design cannot be
// taken for a poor one.
constexpr const char* kWarningFill = "#c8c8c8";
// Used by both scaleColour and colourBar, so that the bar shows the very colours the cells can
// take. More levels mean shorter runs of one colour on the map and so more segments in the
// drawing.
constexpr int kColourLevels = 32;

// A value that is not finite becomes an en dash, written as an HTML entity; the result therefore
// goes into the page as it is, since escaping it would show the entity's letters. snprintf cuts a
// number too long for the buffer instead of writing past it.
std::string fixed(double v, int decimals) {
  if (!std::isfinite(v)) return "&#8211;";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

// Plain text with the units as the study gives them, so a table must escape it, as rankingTable
// does. The third axis holds either degrees or f/D in the same slot of a design point, and
// fdIsAngle tells which.
std::string axisLabel(const StudyFile& s, AxisKind kind) {
  switch (kind) {
    case AxisKind::kFocalLength:
      return "Focal length (" + s.units + ")";
    case AxisKind::kSubDiameter:
      return "Subreflector diameter (" + s.units + ")";
    case AxisKind::kFeedAngle:
      return s.fdIsAngle ? "Subtended angle (deg)" : "Effective f/D";
  }
  return {};
}

// The enumerator's value is the index into the point, so AxisKind must keep the order of
// DesignPoint: focal length, subreflector diameter, feed angle. The budget tables rely on the same
// order when they read point[0] and point[1] directly.
float coordinate(const DesignResult& r, AxisKind kind) {
  return r.point[static_cast<int>(kind)];
}

// The cells the map's colours and the cuts read: by physical optics where
// it evaluated every usable design, else by ray optics.
bool mapByPhysicalOptics(const PageInput& in) {
  // A windowed ranking holds physical-optics numbers for the designs near the ray-optics best
  // alone, too few to colour a whole map. Without a ranking, or with one by ray optics, the answer
  // is false as well.
  return in.ranked && in.ranked->physicalOptics && !in.ranked->windowed;
}
// Must choose by the same test as mapRefined, or the grid best and the refined best marked on one
// chart would come from different analyses.
const GridOutcome& mapOutcome(const PageInput& in) {
  return mapByPhysicalOptics(in) ? in.ranked->outcome() : in.outcome;
}
// Null when the study has no best, so callers test in.refinement before they follow the pointer.
// When physical optics covers the map but has no refined best of its own, the ray-optics
// refinement stands in.
const Refinement* mapRefined(const PageInput& in) {
  return mapByPhysicalOptics(in) && in.ranked->refined ? &*in.ranked->refined
                                                       : in.refinement;
}
// The cells the regions and the ten best are drawn from.
const GridOutcome& regionOutcome(const PageInput& in) {
  // Unlike mapOutcome this accepts a windowed ranking, so on one map the colours can be by ray
  // optics while the region lines are by physical optics; the legend then names the analysis of
  // the lines.
  return in.ranked ? in.ranked->outcome() : in.outcome;
}
// Needs in.refinement when the ranking has no refined best, so it is called just where a best is
// known to exist. Its total is the reference from which the 0.1 and 0.5 dB regions are measured,
// and it may beat each design of the grid.
const DesignResult& regionBest(const PageInput& in) {
  return in.ranked && in.ranked->refined ? in.ranked->refined->best
                                         : in.refinement->best;
}
// What the regions are by, for their labels.
std::string regionBasis(const PageInput& in) {
  if (!in.ranked || !in.ranked->physicalOptics) return "by ray optics";
  if (!in.ranked->windowed) return "by physical optics";
  return "by physical optics, among the " +
         std::to_string(in.ranked->evaluated) +
         " grid designs it evaluated, the best by ray optics within " +
         fixed(kNearBestWindowDb, 1) + " dB of its best and at most " +
         std::to_string(kMostNearBestDesigns) +
         " (the regions end at that window)";
}

// A colour on a blue-green-yellow scale for t in 0..1, in kColourLevels
// steps so that neighbouring cells of one colour merge.
std::string scaleColour(double t) {
  // Five stops at even distances, t = 0, 0.25, 0.5, 0.75 and 1, which is why t * 4 below finds the
  // pair to mix. Adding a stop means changing that 4 and the cap of 3 with it.
  static constexpr double kStops[][3] = {{68, 1, 84},
                                         {59, 82, 139},
                                         {33, 145, 140},
                                         {94, 201, 98},
                                         {253, 231, 37}};
  // Rounds t down to one of 32 levels spread over 0..1: t = 0.5 gives floor(16) / 31 = 0.516. At t
  // = 1 the quotient is 32 / 31, and the clamp brings it back to 1, the colour of the level below
  // it.
  t = std::clamp(std::floor(t * kColourLevels) / (kColourLevels - 1), 0.0, 1.0);
  const double x = t * 4;
  // The cap keeps k + 1 inside the table: at t = 1, x is 4, k stays 3 and u becomes 1, which
  // yields the last stop exactly.
  const int k = std::min(static_cast<int>(x), 3);
  const double u = x - k;
  // Room for the hash, six hex digits and the closing zero. Each mix of two stops stays within
  // 0..255, so two digits a channel are enough.
  char buffer[8];
  std::snprintf(
      buffer, sizeof buffer, "#%02x%02x%02x",
      static_cast<int>(kStops[k][0] * (1 - u) + kStops[k + 1][0] * u),
      static_cast<int>(kStops[k][1] * (1 - u) + kStops[k + 1][1] * u),
      static_cast<int>(kStops[k][2] * (1 - u) + kStops[k + 1][2] * u));
  return buffer;
}

// The rows' cells along an axis: half a step beyond the first and the
// last; a list's end cells reach half the gap to their neighbours.
Range axisRange(const StudyAxis& a, std::int64_t rows) {
  // A list has no single step, so each end takes half of its own gap: the values 1, 2 and 4 give a
  // range from 0.5 to 5. A list of one value has no neighbour to measure against and falls through
  // to the spacing.
  if (a.listed() && rows > 1) {
    return {a.at(0) - (a.at(1) - a.at(0)) / 2.0,
            a.at(rows - 1) + (a.at(rows - 1) - a.at(rows - 2)) / 2.0};
  }
  // The upper end is measured from the last row itself, so the range fits the rows that exist: 41
  // rows from 1.0 in steps of 0.1 run from 0.95 to 5.05.
  const double half = a.spacing() / 2.0;
  return {a.from - half, a.at(rows - 1) + half};
}

// The edges of the map's cells along an axis, `sampled` its grid rows: even
// on a range, halfway between neighbours on a list, so that a list's
// uneven values stand where they are.
std::vector<double> cellEdges(const StudyAxis& a,
                              const std::vector<std::int64_t>& sampled,
                              const Range& range) {
  // One more edge than cells: cell k lies between edges[k] and edges[k + 1], and the two outermost
  // edges are the ends of the chart's range.
  const std::size_t m = sampled.size();
  std::vector<double> edges(m + 1);
  const double cell = range.span() / static_cast<double>(m);
  for (std::size_t k = 0; k <= m; ++k) {
    // As lo + k * cell is written where the map's cells are even.
    edges[k] = range.lo + static_cast<double>(k) * cell;
  }
  // For a list the even edges are a first filling, of which the two outer ones are kept. With the
  // values 1, 2 and 4 over 0.5 to 5, the inner edges 2 and 3.5 are replaced by the midpoints 1.5
  // and 3.
  if (!a.listed() || m < 2) return edges;
  for (std::size_t k = 1; k < m; ++k) {
    edges[k] = (static_cast<double>(a.at(sampled[k - 1])) +
                static_cast<double>(a.at(sampled[k]))) /
               2.0;
  }
  return edges;
}

// The sampled grid of the map: at most kMapCells a side.
struct MapGrid {
  std::int64_t mx, my;
  std::vector<std::int64_t> i, j;  // the grid row of each map row
};

// Up to the limit each grid row maps to itself. Beyond it the rows are picked evenly, multiplying
// before the integer division so that the fraction is not lost: with a limit of 100 and 250 rows,
// map rows 0, 1, 2 and 3 would read grid rows 0, 2, 5 and 7.
MapGrid mapGrid(const StudyGrid& g) {
  MapGrid m{std::min(g.nx(), kMapCells), std::min(g.ny(), kMapCells), {}, {}};
  for (std::int64_t a = 0; a < m.mx; ++a) m.i.push_back(a * g.nx() / m.mx);
  for (std::int64_t b = 0; b < m.my; ++b) m.j.push_back(b * g.ny() / m.my);
  return m;
}

// In percent. The map and the colour bar both divide by hi - lo, so efficiencyScale must not
// return equal ends.
struct EfficiencyScale {
  double lo = 0, hi = 1;
};

EfficiencyScale efficiencyScale(const GridOutcome& o) {
  // Starts inverted so that the first usable cell sets both ends. Warned designs are passed over,
  // or their numbers would stretch the scale over values that the map draws in grey.
  EfficiencyScale s{INFINITY, -INFINITY};
  for (const CellSummary& c : o.cells) {
    if (c.warned || !std::isfinite(c.efficiencyPercent)) continue;
    s.lo = std::min<double>(s.lo, c.efficiencyPercent);
    s.hi = std::max<double>(s.hi, c.efficiencyPercent);
  }
  // With no usable cell the ends are still infinite and inverted; 0 to 100 gives the chart and the
  // bar a finite scale to draw all the same.
  if (!(s.lo <= s.hi)) return {0, 100};
  // Where the designs all reach the same efficiency, say 70 %, the scale becomes 70 to 71 and the
  // cells take its lowest colour, instead of a division by zero.
  if (s.hi - s.lo < 1e-6) s.hi = s.lo + 1;
  return s;
}

// With y the marks stand at two dimensions, on the map; with y null they stand at a dimension and
// its efficiency, on the line chart. Both the grid best and the refinement are dereferenced, so
// callers first check in.refinement.
void markBests(Chart& chart, const PageInput& in, AxisKind x,
               const AxisKind* y) {
  auto at = [&](const DesignResult& r, double value) {
    return Point{coordinate(r, x), y ? coordinate(r, *y) : value};
  };
  const DesignResult& grid = *mapOutcome(in).best;
  const DesignResult& refined = mapRefined(in)->best;
  // The refined best's diamond reaches past the grid best's circle drawn
  // over it, so that both show where the two meet.
  chart.mark(at(refined, refined.efficiencyPercent), MarkerShape::kDiamond,
             "#ff7f0e");
  chart.mark(at(grid, grid.efficiencyPercent), MarkerShape::kCircle, "#d62728");
  chart.legendMarker("grid best", MarkerShape::kCircle, "#d62728");
  chart.legendMarker("refined best", MarkerShape::kDiamond, "#ff7f0e");
  // Where the chosen design is not the map's refined best.
  if (in.chosen && in.chosen->rays.point != refined.point) {
    chart.mark(at(in.chosen->rays, in.chosen->efficiencyPercent()),
               MarkerShape::kSquare, "#9467bd");
    chart.legendMarker("chosen design", MarkerShape::kSquare, "#9467bd");
  }
}

// Marching squares on the map's efficiency: the segments of one level,
// drawn as curves (so that the legend keeps clear of them); returns their
// midpoints, where a label may go.
std::vector<Point> contour(Chart& chart, const std::vector<double>& field,
                           const std::vector<Point>& at, std::int64_t mx,
                           std::int64_t my, double level,
                           const Stroke& stroke = {"#ffffff", 0.8, {}}) {
  std::vector<Point> middles;
  for (std::int64_t a = 0; a + 1 < mx; ++a) {
    for (std::int64_t b = 0; b + 1 < my; ++b) {
      // The four corners in order round the square, so that corners k and k + 1 (mod 4) share a
      // side. Cells are stored with y running fastest, hence a * my + b, the layout in which
      // efficiencyMap fills the fields.
      const std::int64_t idx[4] = {a * my + b, (a + 1) * my + b,
                                   (a + 1) * my + b + 1, a * my + b + 1};
      double v[4];
      bool usable = true;
      for (int k = 0; k < 4; ++k) {
        v[k] = field[static_cast<std::size_t>(idx[k])];
        usable = usable && std::isfinite(v[k]);
      }
      // A square with one warned corner is left out whole, so the lines stop short of the warned
      // designs instead of being interpolated through values that do not exist.
      if (!usable) continue;
      std::vector<Point> crossings;
      for (int k = 0; k < 4; ++k) {
        const double v0 = v[k], v1 = v[(k + 1) % 4];
        // A corner exactly on the level counts as above it, which gives each side one clear
        // answer. Going round the square the side of the level must change back as often as it
        // changes, so there are 0, 2 or 4 crossings; a side that passes also has v0 different from
        // v1, so the division below is never by zero.
        if ((v0 < level) == (v1 < level)) continue;
        // The crossing's share of the way along the side, taking efficiency as linear between the
        // corners: from 70 to 74, level 71 lies at u = 0.25.
        const double u = (level - v0) / (v1 - v0);
        const Point p0 = at[static_cast<std::size_t>(idx[k])];
        const Point p1 = at[static_cast<std::size_t>(idx[(k + 1) % 4])];
        crossings.push_back(
            {p0.x + u * (p1.x - p0.x), p0.y + u * (p1.y - p0.y)});
      }
      // Two crossings make one segment. Four mean a saddle, high corners facing each other across
      // low ones; the crossings are then joined in the order they were found, the first with the
      // second and the third with the fourth.
      for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
        chart.curve({"", {crossings[k], crossings[k + 1]}, stroke});
        middles.push_back({(crossings[k].x + crossings[k + 1].x) / 2,
                           (crossings[k].y + crossings[k + 1].y) / 2});
      }
    }
  }
  return middles;
}

// One label per contour level, each at the point of its line with the most
// room (in the view) from the plot's edges, the labels placed before and
// the bests; away from the corners, one of which the legend takes.
void labelContours(
    Chart& chart,
    const std::vector<std::pair<std::string, std::vector<Point>>>& lines,
    std::vector<Point> keepClear) {
  // About the size of the map's legend, in view units; text is wide and
  // low, so room across is counted at 2.5 to 1.
  constexpr double kLegendWidth = 210, kLegendHeight = 115, kAspect = 2.5;
  // View coordinates grow downwards, so the top left of the plot comes from the lowest x and the
  // highest y, and the differences from corner0 and corner1 below are positive inside the plot.
  const ChartAxes& a = chart.axes();
  const Point corner0 = chart.toView({a.x.lo, a.y.hi});
  const Point corner1 = chart.toView({a.x.hi, a.y.lo});
  for (const auto& [text, points] : lines) {
    // A level without a crossing has no line, and so no place for a label.
    if (points.empty()) continue;
    double bestRoom = -INFINITY;
    Point best{};
    for (const Point& p : points) {
      const Point v = chart.toView(p);
      // The distance to the nearest obstacle, with distances across divided by 2.5: 50 units from
      // the left edge count the same as 20 units from the top, since a label is that much wider
      // than it is high.
      double room =
          std::min({(v.x - corner0.x) / kAspect, (corner1.x - v.x) / kAspect,
                    v.y - corner0.y, corner1.y - v.y});
      for (const Point& q : keepClear) {
        room = std::min(room, std::hypot((v.x - q.x) / kAspect, v.y - q.y));
      }
      const bool nearSide =
          v.x - corner0.x < kLegendWidth || corner1.x - v.x < kLegendWidth;
      const bool nearEnd =
          v.y - corner0.y < kLegendHeight || corner1.y - v.y < kLegendHeight;
      // A penalty and not an exclusion: a line that lies wholly in a corner still gets its label,
      // at the best of its points there, while a line with a point elsewhere goes to that point.
      if (nearSide && nearEnd) room -= 1000;  // only where nowhere else
      if (room > bestRoom) {
        bestRoom = room;
        best = p;
      }
    }
    chart.label(best, text, {10, Anchor::kMiddle, "#111", true}, {0, 3.5});
    // The label just placed becomes an obstacle for the next ones, so earlier lines have the first
    // choice of room. keepClear is taken by value, and the caller's list does not grow.
    keepClear.push_back(chart.toView(best));
  }
}

std::string colourBar(const EfficiencyScale& s) {
  SvgCanvas bar(720, 56, "Efficiency colour scale");
  const double left = 70, width = 560;
  // Each strip is coloured at the middle of its level, (k + 0.5) / 32, which scaleColour rounds
  // down to level k, so no level is shown twice or left out. The strips are half a unit wider than
  // their pitch of 17.5, which covers the seams between them.
  for (int k = 0; k < kColourLevels; ++k) {
    bar.rect({left + width * k / kColourLevels, 8}, width / kColourLevels + 0.5,
             18, scaleColour((k + 0.5) / kColourLevels), {"none", 0});
  }
  const view::Ticks ticks = roundTicks({s.lo, s.hi}, 6);
  for (int k = 0; k < ticks.count; ++k) {
    const double v = ticks.at(k);
    // The same linear scale as the strips: s.lo falls at x = 70 and s.hi at 630.
    const double x = left + width * (v - s.lo) / (s.hi - s.lo);
    bar.line({x, 26}, {x, 31}, {"#222", 1, {}});
    bar.text({x, 44}, tickLabel(v, ticks.decimals), {11, Anchor::kMiddle});
  }
  bar.text({left + width + 10, 22}, "efficiency (%)", {11});
  return bar.finish();
}

// Needs a study of two ranges. One pass over the sampled cells draws the coloured columns and
// gathers two fields, one by the map's analysis for the labelled contours and one by the ranking's
// for the 0.1 and 0.5 dB lines; the lines and marks come after it, so that they lie on top.
std::string efficiencyMap(const PageInput& in) {
  const StudyGrid& g = in.grid;
  const AxisKind xk = g.xKind(), yk = g.yKind();
  ChartAxes axes{"map",
                 "Efficiency over the grid",
                 axisLabel(in.study, xk),
                 axisLabel(in.study, yk),
                 axisRange(g.axis(xk), g.nx()),
                 axisRange(g.axis(yk), g.ny()),
                 720,
                 520,
                 false};
  Chart chart(axes);
  const GridOutcome& cells = mapOutcome(in);
  const GridOutcome& regions = regionOutcome(in);
  const EfficiencyScale scale = efficiencyScale(cells);
  const MapGrid m = mapGrid(g);
  const double cw = (axes.x.span()) / static_cast<double>(m.mx);
  const std::vector<double> xEdges = cellEdges(g.axis(xk), m.i, axes.x);
  const std::vector<double> yEdges = cellEdges(g.axis(yk), m.j, axes.y);
  std::vector<double> field(static_cast<std::size_t>(m.mx * m.my));
  std::vector<double> regionField(field.size());
  std::vector<Point> centres(field.size());
  for (std::int64_t a = 0; a < m.mx; ++a) {
    // One rectangle per run of cells of one colour along y.
    std::string runColour;
    std::int64_t runStart = 0;
    // Draws the run that ends before cell `end` and does nothing while no run has begun, which is
    // the state at the top of each column. It reads runColour and runStart by reference, so it
    // must be called before they are set for the next run.
    auto flush = [&](std::int64_t end) {
      if (runColour.empty()) return;
      // A run is one segment along y as wide as the cell.
      const std::size_t column = static_cast<std::size_t>(a);
      const bool even = !g.axis(xk).listed();
      const double x = even ? axes.x.lo + (a + 0.5) * cw
                            : (xEdges[column] + xEdges[column + 1]) / 2;
      // A stroke's width is in view units, so the cell's width is taken as the difference of two
      // converted positions. The extra 0.3 lets neighbouring columns overlap slightly, so that no
      // hairline of background shows between them.
      const double width = (even ? chart.toView({axes.x.lo + cw, 0}).x -
                                       chart.toView({axes.x.lo, 0}).x
                                 : chart.toView({xEdges[column + 1], 0}).x -
                                       chart.toView({xEdges[column], 0}).x) +
                           0.3;
      chart.segment({x, yEdges[static_cast<std::size_t>(runStart)]},
                    {x, yEdges[static_cast<std::size_t>(end)]},
                    {runColour, width, {}});
    };
    for (std::int64_t b = 0; b < m.my; ++b) {
      // From the map's cell to the grid's, in which y runs fastest: with 43 rows along y, x row 2
      // and y row 5 give cell 91. The fields below are indexed by map cell instead, which differs
      // as soon as the map samples the grid.
      const std::int64_t index = m.i[a] * g.ny() + m.j[b];
      const CellSummary& c = cells.cells[static_cast<std::size_t>(index)];
      const bool usable = !c.warned && std::isfinite(c.efficiencyPercent);
      const std::size_t f = static_cast<std::size_t>(a * m.my + b);
      field[f] = usable ? c.efficiencyPercent : NAN;
      const CellSummary& r = regions.cells[static_cast<std::size_t>(index)];
      // A non-finite efficiency needs no test of its own here, because contour skips a square with
      // such a corner.
      regionField[f] = !r.warned ? r.efficiencyPercent : NAN;
      const DesignPoint p = g.point(m.i[a], m.j[b]);
      // The design's own coordinates and not the middle of the drawn cell, so that where the map
      // samples the grid the contours still pass through the values at which the designs were
      // evaluated.
      centres[f] = {p[static_cast<int>(xk)], p[static_cast<int>(yk)]};
      const std::string colour =
          usable ? scaleColour((c.efficiencyPercent - scale.lo) /
                               (scale.hi - scale.lo))
                 : kWarningFill;
      // Works because scaleColour has few distinct results; neighbours whose efficiencies differ
      // slightly give equal strings and stay in one run. Warned cells merge in the same way
      // through their common grey.
      if (colour != runColour) {
        flush(b);
        runColour = colour;
        runStart = b;
      }
    }
    // Closes the column's last run, which no change of colour ends.
    flush(m.my);
  }
  const view::Ticks levels = roundTicks({scale.lo, scale.hi}, 6);
  std::vector<std::pair<std::string, std::vector<Point>>> lines;
  for (int k = 0; k < levels.count; ++k) {
    lines.push_back({tickLabel(levels.at(k), levels.decimals) + " %",
                     contour(chart, field, centres, m.mx, m.my, levels.at(k))});
  }
  // Each contour carries its value, so the legend need not give the step.
  chart.legendEntry("designs with a warning", {kWarningFill, 8, {}});
  // The places of the two bests, in view units, that the contour labels must not cover. It stays
  // empty when each design has a warning.
  std::vector<Point> keepClear;
  if (in.refinement) {
    // The regions that lose less than 0.1 and 0.5 dB against the best.
    const double best = regionBest(in).totalDb;
    const Stroke tenth{"#d62728", 1.6, {}};
    const Stroke half{"#d62728", 1.2, "5 3"};
    // The regions are given in dB but the field holds percent, so the level is converted: with a
    // best of -1.0 dB the 0.1 dB line is drawn at -1.1 dB, or 77.6 %, and the 0.5 dB line at -1.5
    // dB, or 70.8 %.
    contour(chart, regionField, centres, m.mx, m.my,
            100.0 * std::pow(10.0, (best - 0.1) / 10.0), tenth);
    contour(chart, regionField, centres, m.mx, m.my,
            100.0 * std::pow(10.0, (best - 0.5) / 10.0), half);
    const bool po = in.ranked && in.ranked->physicalOptics;
    const std::string by = po ? " by physical optics" : "";
    chart.legendEntry("within 0.1 dB of the best" + by, tenth);
    chart.legendEntry("within 0.5 dB of the best" + by, half);
    markBests(chart, in, xk, &yk);
    for (const DesignResult* r :
         {&*mapOutcome(in).best, &mapRefined(in)->best}) {
      keepClear.push_back(
          chart.toView({coordinate(*r, xk), coordinate(*r, yk)}));
    }
  }
  labelContours(chart, lines, keepClear);
  return chart.finish() + colourBar(scale);
}

// Spillover, taper and total along one range through the grid best (or the
// efficiency alone, for a study of one range).
std::string cut(const PageInput& in, AxisKind along, bool efficiency) {
  // One row or column of the grid is read, the one through the grid best, with the other dimension
  // held at the best's value. Which of the two it is shows in the stride: ny cells from design to
  // design along x, one cell along y.
  const StudyGrid& g = in.grid;
  const bool alongX = along == g.xKind();
  const GridOutcome& cells = mapOutcome(in);
  // Without a best the index may be negative; the line then goes through the first design, so that
  // a study of one range still gets its chart when each design has a warning.
  const std::int64_t best = std::max<std::int64_t>(cells.bestIndex, 0);
  // Undoes x * ny + y: with 43 rows along y, cell 91 is x row 2 and y row 5.
  const std::int64_t bi = best / g.ny(), bj = best % g.ny();
  const std::int64_t n = alongX ? g.nx() : g.ny();
  Series spill{"spillover", {}, {"#1f77b4", 1.5, {}}};
  Series taper{"taper", {}, {"#2ca02c", 1.5, {}}};
  Series total{efficiency ? "efficiency" : "total", {}, {"#111", 2, {}}};
  std::vector<std::pair<double, double>> warned;
  const double half = g.axis(along).spacing() / 2.0;
  // More designs than the chart has room for are drawn by a sample of
  // them, one per bucket of the range as the map samples its grid, and
  // their warnings as runs no narrower than a bucket; the CSV keeps every
  // design.
  const bool thinned = n > kCutPoints;
  // The width of one sample in the axis's own units, the least gap that is still drawn between two
  // warned bands. It is read in the thinned case alone.
  const double bucket =
      thinned
          ? (axisRange(g.axis(along), n).hi - axisRange(g.axis(along), n).lo) /
                static_cast<double>(kCutPoints)
          : 0;
  auto cellAt = [&](std::int64_t k) -> const CellSummary& {
    const std::int64_t index = alongX ? k * g.ny() + bj : bi * g.ny() + k;
    return cells.cells[static_cast<std::size_t>(index)];
  };
  auto xAt = [&](std::int64_t k) {
    const std::int64_t index = alongX ? k * g.ny() + bj : bi * g.ny() + k;
    return static_cast<double>(g.point(index)[static_cast<int>(along)]);
  };
  // Goes through all n designs and not just the drawn sample, or a warning between two sampled
  // designs would leave no trace on the chart.
  if (thinned) {
    for (std::int64_t k = 0; k < n; ++k) {
      if (!cellAt(k).warned) continue;
      const double lo = xAt(k) - half, hi = xAt(k) + half;
      // Joins a band to the last one when the gap is narrower than a bucket: with a bucket of 0.5,
      // the bands 1.0 to 1.1 and 1.4 to 1.5 become one from 1.0 to 1.5. This relies on the designs
      // coming in rising order.
      if (!warned.empty() && lo - warned.back().second < bucket) {
        warned.back().second = hi;
      } else {
        warned.push_back({lo, hi});
      }
    }
  }
  // One point more than the buckets, for the last design; the buckets' first designs alone would
  // end the curve short of the range's end.
  const std::int64_t drawn = thinned ? kCutPoints + 1 : n;
  for (std::int64_t d = 0; d < drawn; ++d) {
    // The sample: each bucket's first design, and the last design.
    const std::int64_t k =
        !thinned ? d : (d == kCutPoints ? n - 1 : d * n / kCutPoints);
    const CellSummary& c = cellAt(k);
    const double x = xAt(k);
    const bool ok = !c.warned;
    if (!ok && !thinned) warned.push_back({x - half, x + half});
    // A warned design keeps its place in the series but has no value, so its numbers are not
    // plotted as if they were good ones.
    auto v = [&](float value) { return ok ? value : NAN; };
    if (efficiency) {
      total.points.push_back({x, v(c.efficiencyPercent)});
    } else {
      spill.points.push_back({x, v(c.spilloverDb)});
      taper.points.push_back({x, v(c.taperDb)});
      total.points.push_back({x, v(c.totalDb)});
    }
  }
  std::vector<Series> curves{total};
  // The total comes last so that it is drawn over its two parts.
  if (!efficiency) curves = {spill, taper, total};
  // The vertical range is found from the finished series, before the chart exists, because the
  // axes and the warned bands both need it.
  Range y = view::dataRangeY(curves);
  y = roundRange(y);
  const std::string title = efficiency ? "Efficiency along the range"
                                       : "Losses through the best along " +
                                             axisLabel(in.study, along);
  // The prefix and the axis number make the name differ between the charts of one page: a study of
  // one range shows both a line and a cut along the same axis.
  ChartAxes axes{std::string(efficiency ? "line-" : "cut-") +
                     std::to_string(static_cast<int>(along)),
                 title,
                 axisLabel(in.study, along),
                 efficiency ? "efficiency (%)" : "loss (dB)",
                 axisRange(g.axis(along), n),
                 y,
                 720,
                 360,
                 false};
  Chart chart(axes);
  // The bands go in before the curves, so that the curves stay visible where they cross the grey.
  // Each is one vertical segment through the middle of its interval, as wide in view units as the
  // interval.
  for (const auto& [lo, hi] : warned) {
    const double width = chart.toView({hi, 0}).x - chart.toView({lo, 0}).x;
    chart.segment({(lo + hi) / 2, y.lo}, {(lo + hi) / 2, y.hi},
                  {kWarningFill, width + 0.3, {}});
  }
  if (!warned.empty()) {
    chart.legendEntry("designs with a warning", {kWarningFill, 8, {}});
  }
  for (const Series& s : curves) chart.curve(s);
  // Left out on the loss charts, whose vertical axis is in dB while markBests places its marks by
  // efficiency.
  if (efficiency && in.refinement) markBests(chart, in, along, nullptr);
  return chart.finish();
}

std::string crossSection(const PageInput& in, const SolvedGeometry& solved) {
  const CrossSectionDrawing d = crossSectionDrawing(solved);
  ChartAxes axes{"cross-section",
                 "The chosen design",
                 "radius (" + in.study.units + ")",
                 "height (" + in.study.units + ")",
                 roundRange(drawingSpan(d, &Point::x)),
                 roundRange(drawingSpan(d, &Point::y)),
                 720,
                 520,
                 true};
  Chart chart(axes);
  for (const Series& ray : d.rays) chart.curve(ray);
  for (const Series& r : d.reflectors) chart.curve(r);
  chart.legendMarker("feed", MarkerShape::kTriangle, "#d62728");
  chart.legendMarker("focal ring", MarkerShape::kCircle, "#1f77b4");
  chart.mark(d.feed, MarkerShape::kTriangle, "#d62728");
  chart.mark(d.ring, MarkerShape::kCircle, "#1f77b4");
  // A section through the axis cuts the focal ring twice, so the ring is marked again at the
  // mirrored radius.
  chart.mark({-d.ring.x, d.ring.y}, MarkerShape::kCircle, "#1f77b4");
  return chart.finish();
}

// The ray-optics budget of the grid best, the refined best and, where the
// study's analysis chose another, the chosen design.
std::string budgetTable(const PageInput& in) {
  // Reads in.outcome and in.refinement directly instead of the map's selectors, so that the
  // columns remain comparable by ray optics whichever analysis chose the design; the chosen design
  // comes in through its `rays` result. Needs a grid best, a refinement and a chosen design, as
  // studyPage makes sure.
  const DesignResult& g = *in.outcome.best;
  const DesignResult& r = in.refinement->best;
  const DesignResult& c = in.chosen->rays;
  // Compares the points exactly: the chosen design usually needs its own column just when another
  // analysis picked it, and otherwise would repeat the refined best.
  const bool third = c.point != r.point;
  const std::string u = " (" + in.study.units + ")";
  struct Row {
    std::string label;
    float grid, refined, chosen;
    int decimals;
  };
  // The gain already contains the surface loss, a negative number of dB, so subtracting it gives
  // the directivity back: 60.0 dBi with -0.2 dB of surface loss is 60.2 dBi.
  auto directivity = [](const DesignResult& d) { return d.gainDbi - d.ruzeDb; };
  const Row rows[] = {
      {"Focal length" + u, g.point[0], r.point[0], c.point[0], 4},
      {"Subreflector diameter" + u, g.point[1], r.point[1], c.point[1], 4},
      {"Effective f/D", g.effectiveFD, r.effectiveFD, c.effectiveFD, 5},
      {"Subtended angle (deg)", g.subtendedAngleDeg, r.subtendedAngleDeg,
       c.subtendedAngleDeg, 3},
      {"Spillover (dB)", g.spilloverDb, r.spilloverDb, c.spilloverDb, 4},
      {"Taper (dB)", g.taperDb, r.taperDb, c.taperDb, 4},
      {"Surface, Ruze (dB)", g.ruzeDb, r.ruzeDb, c.ruzeDb, 4},
      {"Total (dB)", g.totalDb, r.totalDb, c.totalDb, 4},
      {"Efficiency (%)", g.efficiencyPercent, r.efficiencyPercent,
       c.efficiencyPercent, 3},
      {"Directivity (dBi)", directivity(g), directivity(r), directivity(c), 3},
      {"Gain, with the surface loss (dBi)", g.gainDbi, r.gainDbi, c.gainDbi, 3},
      {"Feed edge taper (dB)", g.edgeTaperDb, r.edgeTaperDb, c.edgeTaperDb, 2},
  };
  std::string out =
      "<p>Budget by ray optics (the aperture field of the exact geometry); "
      "directivity counts spillover and taper, gain adds the surface "
      "loss.</p>\n<table><tr><th></th><th>grid best</th><th>refined "
      "best</th>" +
      std::string(third ? "<th>chosen design</th>" : "") + "</tr>\n";
  for (const Row& row : rows) {
    out += "<tr><td>" + escapeXml(row.label) + "</td><td>" +
           fixed(row.grid, row.decimals) + "</td><td>" +
           fixed(row.refined, row.decimals) + "</td>" +
           (third ? "<td>" + fixed(row.chosen, row.decimals) + "</td>" : "") +
           "</tr>\n";
  }
  out += "</table>\n<p>The refinement by ray optics gains " +
         fixed(r.totalDb - g.totalDb, 4) + " dB over the grid best (" +
         std::to_string(in.refinement->evaluations) +
         " designs evaluated).</p>\n";
  return out;
}

std::string quantityName(const StudyFile& s, AxisKind kind) {
  switch (kind) {
    case AxisKind::kFocalLength:
      return "F";
    case AxisKind::kSubDiameter:
      return "Ds";
    case AxisKind::kFeedAngle:
      return s.fdIsAngle ? "the subtended angle" : "f/D";
  }
  return {};
}

// HTML, to be appended without escaping because of the degree entity. It brings its own leading
// space for a length and none for degrees, so callers put it straight after the number; f/D has no
// unit.
std::string unitOf(const StudyFile& s, AxisKind kind) {
  if (kind == AxisKind::kFeedAngle) return s.fdIsAngle ? "&#176;" : "";
  return " " + s.units;
}

// "Ds 2.2–2.45 m and f/D 0.87–0.89".
std::string extentWords(const StudyFile& s, const OptimumRegion& region) {
  // Each extent is written with one digit more than the best itself gets in optimumWords, so that
  // the ends of a narrow region do not round to the same number. An extent of a single value is
  // written once, without a dash.
  std::string out;
  for (std::size_t k = 0; k < region.axes.size(); ++k) {
    const AxisExtent& a = region.axes[k];
    const int digits = a.decimals + 1;
    if (k > 0) out += " and ";
    out += quantityName(s, a.kind) + " " + fixed(a.lo, digits);
    if (a.hi > a.lo) out += "&#8211;" + fixed(a.hi, digits);
    out += unitOf(s, a.kind);
  }
  return out;
}

// The best's sharpness in words: the 0.1 and 0.5 dB regions, the best to
// the digits the first justifies, an edge of a range, an edge taper's horn.
std::string optimumWords(const PageInput& in) {
  const StudyFile& s = in.study;
  const DesignResult& best = regionBest(in);
  const GridOutcome& cells = regionOutcome(in);
  // Both regions are measured from the refined best but made of grid designs, so the inner one can
  // be empty: with a refined best of -1.00 dB and a grid best of -1.15 dB, no design lies within
  // 0.1 dB and at least one within 0.5 dB. The sentences below are left out for an empty region.
  const OptimumRegion tenth = regionWithin(in.grid, cells, best.totalDb, 0.1);
  const OptimumRegion half = regionWithin(in.grid, cells, best.totalDb, 0.5);
  std::string out = "<p>The regions and the ten best are " +
                    escapeXml(regionBasis(in)) + ". ";
  if (tenth.designs > 0) {
    out += extentWords(s, tenth) + " lose less than 0.1 dB against the best (" +
           std::to_string(tenth.designs) + " designs of the grid); ";
  }
  if (half.designs > 0) {
    out += extentWords(s, half) + " less than 0.5 dB. ";
  }
  out += "To the digits this justifies, the best is ";
  for (std::size_t k = 0; k < tenth.axes.size(); ++k) {
    const AxisExtent& a = tenth.axes[k];
    out += (k > 0 ? ", " : "") + quantityName(s, a.kind) + " " +
           fixed(best.point[static_cast<int>(a.kind)], a.decimals) +
           unitOf(s, a.kind);
  }
  out += " at " + fixed(best.totalDb, 2) + " dB.</p>\n";
  // Asked of the grid best and not the refined one, since the question is whether the study's
  // ranges cut the search off. A best in a corner of the grid can give one paragraph for each
  // range.
  for (const EdgeOfRange& e : bestOnEdges(in.grid, cells.bestIndex)) {
    const StudyAxis& a = in.grid.axis(e.kind);
    out += "<p><strong>The best lies on the " +
           std::string(e.side < 0 ? "lower" : "upper") + " edge of the " +
           quantityName(s, e.kind) + " range (" +
           fixed(e.side < 0 ? a.lowest() : a.highest(), 4) + unitOf(s, e.kind) +
           "): the optimum may lie beyond it; widen the range.</strong></p>\n";
  }
  if (s.feed.perDesign()) {
    out +=
        "<p>With an edge taper every design has its own horn, chosen for "
        "its rim, so the study compares horns as well as reflectors and "
        "its best need not be an optimum of the reflectors alone. The "
        "chosen design's horn is cos^n(&#952;/2), " +
        fixed(in.chosen->rays.feed.level, 2) + " dB down at a " +
        fixed(in.chosen->rays.feed.beamwidth, 2) + "&#176; beamwidth.</p>\n";
  }
  return out;
}

// The ten best designs of the grid.
std::string rankingTable(const PageInput& in) {
  // The same cells as the regions, so the table and the region lines agree on the analysis. These
  // are grid designs: the refined best is not in the list and may have a better total than rank 1.
  const GridOutcome& cells = regionOutcome(in);
  const std::vector<std::int64_t> ranked = rankedDesigns(cells, 10);
  // One column of dimensions per range of the study; a dimension with a fixed value would repeat
  // the same number in each row.
  std::vector<AxisKind> kinds;
  if (in.grid.dimensions() >= 1) kinds.push_back(in.grid.xKind());
  if (in.grid.dimensions() >= 2) kinds.push_back(in.grid.yKind());
  std::string out = "<table><tr><th>rank</th>";
  for (AxisKind k : kinds)
    out += "<th>" + escapeXml(axisLabel(in.study, k)) + "</th>";
  out += "<th>total (dB)</th><th>efficiency (%)</th></tr>\n";
  for (std::size_t r = 0; r < ranked.size(); ++r) {
    const CellSummary& c = cells.cells[static_cast<std::size_t>(ranked[r])];
    const DesignPoint p = in.grid.point(ranked[r]);
    out += "<tr><td>" + std::to_string(r + 1) + "</td>";
    for (AxisKind k : kinds) {
      out += "<td>" + fixed(p[static_cast<int>(k)], 4) + "</td>";
    }
    out += "<td>" + fixed(c.totalDb, 4) + "</td><td>" +
           fixed(c.efficiencyPercent, 3) + "</td></tr>\n";
  }
  return out + "</table>\n";
}

// The refined best's dimensions to build from, in the frame of the JSON's
// profiles: heights above the main-vertex plane.
std::string buildTable(const StudyFile& s, const BestGeometry& g) {
  std::string out =
      "<p>To build it (heights above the main-vertex plane, through the main "
      "reflector's inner edge; the JSON holds both profiles):</p>\n<table>\n";
  // Five decimals resolve 0.01 mm when the study is in metres, finer than the four used for
  // dimensions elsewhere on the page.
  for (const NamedDimension& d : g.dimensions) {
    out += "<tr><td>" + escapeXml(std::string(d.label)) + "</td><td>" +
           fixed(d.value, 5) + "</td></tr>\n";
  }
  out += "<tr><td>Feed phase centre, height (" + s.units + ")</td><td>" +
         fixed(g.feed.z, 5) + "</td></tr>\n";
  return out + "</table>\n";
}

// Both generating curves and the feed's phase centre in the frame of the
// table above.
std::string profilesFigure(const StudyFile& s, const BestGeometry& g) {
  Series main{"main reflector", {}, {"#111", 2, {}}};
  Series sub{"subreflector", {}, {"#1f77b4", 2, {}}};
  for (const ProfilePoint& p : g.main) main.points.push_back({p.rho, p.z});
  for (const ProfilePoint& p : g.sub) sub.points.push_back({p.rho, p.z});
  Range y = view::dataRangeY({main, sub});
  // The range of the two curves need not reach the feed, so it is widened to take in the feed's
  // height before it is rounded; otherwise the marker could fall outside the plot.
  y.lo = std::min(y.lo, g.feed.z);
  y.hi = std::max(y.hi, g.feed.z);
  ChartAxes axes{"profiles",
                 "Both reflectors in one frame",
                 "radius (" + s.units + ")",
                 "height above the main-vertex plane (" + s.units + ")",
                 roundRange({0, s.diameter / 2.0}),
                 roundRange(y),
                 720,
                 420,
                 false};
  Chart chart(axes);
  chart.curve(main);
  chart.curve(sub);
  chart.mark({g.feed.rho, g.feed.z}, MarkerShape::kTriangle, "#d62728");
  chart.legendMarker("feed phase centre", MarkerShape::kTriangle, "#d62728");
  return chart.finish();
}

// The physical-optics patterns of the chosen design: co-polar in the E-,
// H- and 45 degree planes and the cross-polar field of the 45 degree plane.
// They are the main reflector's field alone, which holds over the main
// beam and its first sidelobes (about 3 wavelengths / D); the title says
// so, and where the whole sphere is.
std::string physicalOpticsPatterns(const ChosenDesign& c) {
  // The level axis is set to -60 to 0 dB and not fitted to the curves, so deep nulls do not
  // squeeze the main beam and the first sidelobes into the top of the chart.
  ChartAxes axes{"physical-optics-patterns",
                 "Patterns of the chosen design by physical optics (the main "
                 "reflector alone: they hold to about 3 \u03bb/D from the "
                 "axis; [compliance] draws the whole sphere)",
                 "angle off the axis (deg)",
                 "level (dB)",
                 {0.0, c.patternsWidestDeg},
                 {-60.0, 0.0},
                 720,
                 360,
                 false};
  Chart chart(axes);
  for (const FigureCurve& f : c.patterns) {
    Series s{f.name, {}, {f.colour, 1.2, {}}};
    for (const auto& [x, y] : f.points) s.points.push_back({x, y});
    chart.curve(s);
  }
  return chart.finish();
}

// The refined best by ray optics, the same design by physical optics and
// the chosen design by physical optics side by side.
std::string physicalOpticsSection(const PageInput& in) {
  // Called only with both a physical-optics pass and a refinement, which are dereferenced without
  // a test. The count and the omitted designs are reported first, so they appear even when there
  // is nothing to compare.
  const PoPass& pass = *in.physicalOptics;
  std::string out =
      "<h2>Physical optics</h2>\n<p>Analysis " +
      std::string(analysisKindName(pass.analysis)) + ": " +
      std::to_string(pass.designs.size()) +
      (pass.analysis == AnalysisKind::kPhysicalOptics
           ? " designs, every usable one,"
           : " designs, the best by ray optics within " +
                 fixed(kNearBestWindowDb, 1) + " dB of its best and at most " +
                 std::to_string(kMostNearBestDesigns) + " with it,") +
      " evaluated by physical optics, the subreflector's "
      "diffraction counted.</p>\n";
  // Designs physical optics gave no numbers, by reason; none of them is
  // chosen.
  std::vector<std::pair<const char*, std::size_t>> omitted;
  // A tally in a plain vector, which keeps the reasons in the order in which they first occur; a
  // design with numbers has a null reason and is passed over.
  for (const PoDesign& d : pass.designs) {
    if (!d.omitted) continue;
    auto same = [&](const auto& e) { return e.first == d.omitted; };
    const auto at = std::find_if(omitted.begin(), omitted.end(), same);
    if (at == omitted.end())
      omitted.emplace_back(d.omitted, 1);
    else
      ++at->second;
  }
  for (const auto& [why, count] : omitted) {
    out += "<p><strong>" + std::to_string(count) +
           (count == 1 ? " design" : " designs") +
           " left out of the choice, without numbers: " + escapeXml(why) +
           ".</strong></p>\n";
  }
  if (pass.designs.empty() || !in.chosen || !in.chosen->physicalOptics)
    return out;
  const PoDesign& best = *in.chosen->physicalOptics;
  // The pass must list the refined best by ray optics first: the middle column claims to be the
  // same design as the left one, and this is where it is taken from.
  const PoDesign& raysBest = pass.designs.front();
  const DesignResult& r = in.refinement->best;
  struct Row {
    const char* label;
    double rays, samePo, po;
    int decimals;
  };
  // The columns are the ray-optics numbers, the same design by physical optics, and the chosen
  // one. NAN marks a term that ray optics lacks and is shown as a dash. The size in wavelengths is
  // that of one design, so the first two columns share it.
  const Row rows[] = {
      {"F", r.point[0], raysBest.point[0], best.point[0], 4},
      {"Ds", r.point[1], raysBest.point[1], best.point[1], 4},
      {"Effective f/D", r.effectiveFD, raysBest.effectiveFD, best.effectiveFD,
       4},
      {"Ds (wavelengths)", raysBest.subWavelengths, raysBest.subWavelengths,
       best.subWavelengths, 1},
      {"Spillover (dB)", r.spilloverDb, raysBest.spilloverDb, best.spilloverDb,
       4},
      {"Diffraction (dB)", NAN, raysBest.diffractionDb, best.diffractionDb, 4},
      {"Taper (dB)", r.taperDb, raysBest.taperDb, best.taperDb, 4},
      {"Cross-polarisation (dB)", NAN, raysBest.crosspolDb, best.crosspolDb, 4},
      {"Surface, Ruze (dB)", r.ruzeDb, raysBest.ruzeDb, best.ruzeDb, 4},
      {"Total (dB)", r.totalDb, raysBest.totalDb, best.totalDb, 4},
      {"Directivity (dBi)", r.gainDbi - r.ruzeDb,
       raysBest.gainDbi - raysBest.ruzeDb, best.gainDbi - best.ruzeDb, 3},
      {"Gain, with the surface loss (dBi)", r.gainDbi, raysBest.gainDbi,
       best.gainDbi, 3},
  };
  out +=
      "<table><tr><th></th><th>refined best by ray optics</th><th>the same "
      "by physical optics</th><th>chosen design by physical "
      "optics</th></tr>\n";
  for (const Row& row : rows) {
    // Ray optics has no diffraction or cross-polarisation term.
    auto cell = [&](double v) {
      return std::isnan(v) ? std::string("&#8211;") : fixed(v, row.decimals);
    };
    out += "<tr><td>" + escapeXml(row.label) + "</td><td>" + cell(row.rays) +
           "</td><td>" + cell(row.samePo) + "</td><td>" + cell(row.po) +
           "</td></tr>\n";
  }
  out += "</table>\n";
  if (pass.analysis == AnalysisKind::kPhysicalOptics) {
    out += "<p>The refinement by physical optics took " +
           std::to_string(pass.refinementEvaluations) + " evaluations.</p>\n";
  }
  if (!in.chosen->patterns.empty()) out += physicalOpticsPatterns(*in.chosen);
  for (const PoDesign* d : {&raysBest, &best}) {
    // The sentence spells out its limit, so a change of kSmallSubWavelengths has to be made in the
    // text too. The loop stops at the first small subreflector, so the note appears once even when
    // both designs have one.
    if (d->subWavelengths < kSmallSubWavelengths) {
      out += "<p><strong>A subreflector " + fixed(d->subWavelengths, 1) +
             " wavelengths across: under 10, the analyses part.</strong></p>\n";
      break;
    }
  }
  return out;
}

std::string warningTable(const PageInput& in) {
  const GridOutcome& o = in.outcome;
  std::string out = "<table><tr><th>warning</th><th>designs</th></tr>\n";
  out += "<tr><td>none</td><td>" + std::to_string(o.unwarnedCount) +
         "</td></tr>\n";
  // Starts at 1 because count 0 holds the designs that pass the design check. Those are divided
  // further by the judgement counts below, where one design may appear under several warnings, so
  // the column need not add up to the size of the study.
  for (int f = 1; f < kDesignFaults; ++f) {
    if (o.faultCounts[f] == 0) continue;
    out += "<tr><td>" + escapeXml(warningText(static_cast<DesignFault>(f))) +
           "</td><td>" + std::to_string(o.faultCounts[f]) + "</td></tr>\n";
  }
  for (const auto& [text, count] : judgementCounts(o)) {
    if (count == 0) continue;
    out += "<tr><td>" + escapeXml(text) + "</td><td>" + std::to_string(count) +
           "</td></tr>\n";
  }
  out +=
      "</table>\n<p>Of the designs that pass the design check, each "
      "warning above counts every design it applies to; a design's row "
      "names the first. ";
  const FeedPattern& feed = in.study.feed;
  // A given aperture goes before an estimate, and the last case is a feed with neither, for which
  // closeness of the rays is not judged. The order matters to the reader: each text says how far
  // the warnings about near rays can be relied on.
  if (in.study.apertureDiameter) {
    out +=
        "Rays must pass the feed outside the radius of its aperture "
        "diameter, " +
        fixed(*in.study.apertureDiameter, 4) + " " + escapeXml(in.study.units) +
        ".</p>\n";
  } else if (in.evaluator.hornEstimated()) {
    out +=
        "No feed aperture_diameter is given: the horn's aperture is "
        "estimated from the feed's beamwidth and the frequency, as a "
        "corrugated horn whose Gaussian beam has that beamwidth";
    if (feed.cosHalfAngle()) {
      // A cos^n(theta/2) feed's horn is the same for every design.
      if (const auto& a = in.estimatedHornRadius) {
        // The input holds a radius and the page speaks of a diameter, hence the factor of two.
        out += " (diameter " + fixed(static_cast<float>(2 * *a), 4) + " " +
               escapeXml(in.study.units) + ")";
      }
    } else if (feed.perDesign()) {
      out += ", for each design its own";
    }
    out += ".</p>\n";
  } else {
    out +=
        "The feed's aperture is not known (give [feed] "
        "aperture_diameter): rays passing near the feed are not "
        "judged.</p>\n";
  }
  return out;
}

// The study's frequency, or its band and the frequency the chosen design's
// own analyses run at.
std::string frequencyWords(const StudyFile& s) {
  if (s.bandGHz.empty()) return fixed(s.frequencyGHz, 4) + " GHz";
  std::string out;
  for (float f : s.bandGHz) out += (out.empty() ? "" : ", ") + fixed(f, 4);
  return out +
         " GHz (each design judged at each, the chosen design's own "
         "analyses at " +
         fixed(s.frequencyGHz, 4) + " GHz)";
}

// The chosen design at each frequency of the band.
std::string bandTable(const StudyFile& s, const DesignResult& r) {
  // The efficiency in the opening sentence is the figure for the whole band by the study's rule;
  // the rows hold the figures of the single frequencies, none of which need equal it under the
  // mean.
  std::string out =
      std::string("<p>Over the band it is chosen by the ") +
      (s.bandRule == BandRule::kWorst ? "worst" : "mean (in linear power)") +
      " of its aperture efficiencies, " + fixed(r.efficiencyPercent, 2) +
      " %.</p>\n<table>\n<tr><th>GHz</th><th>Spillover (dB)</th><th>Taper "
      "(dB)</th><th>Phase (dB)</th><th>Surface (dB)</th><th>Efficiency "
      "(%)</th><th>Gain (dBi)</th></tr>\n";
  for (const BandResult& b : r.band) {
    out += "<tr><td>" + fixed(b.frequencyGHz, 4) + "</td><td>" +
           fixed(b.spilloverDb, 4) + "</td><td>" + fixed(b.taperDb, 4) +
           "</td><td>" + fixed(b.phaseDb, 4) + "</td><td>" +
           fixed(b.ruzeDb, 4) + "</td><td>" + fixed(b.efficiencyPercent, 2) +
           "</td><td>" + fixed(b.gainDbi, 3) + "</td></tr>\n";
  }
  return out + "</table>\n";
}

// The words of a horn, a beam or cut files.
std::string fieldFeedText(const StudyFile& s) {
  // Relies on the study having a field feed whose optional values are set in pairs of
  // alternatives: a horn has its aperture diameter and either a flare angle or a slant length, a
  // beam either a waist or a level with its beamwidth.
  const FieldFeedSpec& f = *s.fieldFeed;
  switch (f.kind) {
    case FieldFeedSpec::Kind::kHorn:
      return "corrugated horn " + fixed(*s.apertureDiameter, 4) + " " +
             escapeXml(s.units) + " across, " +
             (f.flareHalfAngleDeg
                  ? "flared " + fixed(*f.flareHalfAngleDeg, 2) + "&#176;"
                  : "slant length " + fixed(*f.slantLength, 4) + " " +
                        escapeXml(s.units));
    case FieldFeedSpec::Kind::kGaussian:
      // The level is held as a negative number of dB and turned round for the words, so -12 reads
      // as 12 dB down.
      return f.waist
                 ? "Gaussian beam of waist " + fixed(*f.waist, 4) + " " +
                       escapeXml(s.units)
                 : "Gaussian beam " + fixed(-*f.levelDb, 2) + " dB down at a " +
                       fixed(*f.beamwidthDeg, 2) + "&#176; beamwidth";
    case FieldFeedSpec::Kind::kCutFiles: {
      std::string out = "measured cut file";
      out += f.cutFiles.size() > 1 ? "s" : "";
      for (std::size_t i = 0; i < f.cutFiles.size(); ++i)
        out += (i > 0 ? ", " : " ") + escapeXml(f.cutFiles[i].second);
      return out;
    }
  }
  return "";
}

// A feed known by its field on the chosen design: its phase centre, what
// its phase costs, how it moves with the frequency, and a horn's near
// field.
std::string feedFieldText(const StudyFile& s, const FeedFieldReport& r) {
  const std::string unit = " " + escapeXml(s.units);
  // The sign of the phase centre goes into the words and the number is written without it: -0.012
  // m reads as 0.01200 m behind the reference point. The table below keeps the sign.
  std::string out = "<p>The feed's phase centre at " +
                    fixed(r.placed.referenceGHz, 4) + " GHz lies " +
                    fixed(std::fabs(r.placed.phaseCentre), 5) + unit +
                    (r.placed.phaseCentre < 0 ? " behind" : " in front of") +
                    " its reference point (a horn's aperture centre) and is "
                    "the design's feed point; its phase costs " +
                    fixed(r.phaseLossDb, 4) + " dB at " +
                    fixed(s.frequencyGHz, 4) + " GHz.</p>\n";
  out += "<table>\n<tr><th>GHz</th><th>Phase centre (" + escapeXml(s.units) +
         ")</th><th>Defocus (" + escapeXml(s.units) +
         ")</th><th>Beamwidth at -10 dB (&#176;)</th><th>Level at the rim "
         "(dB)</th></tr>\n";
  for (const FeedAtFrequency& f : r.placed.frequencies) {
    out += "<tr><td>" + fixed(f.frequencyGHz, 4) + "</td><td>" +
           fixed(f.phaseCentre, 5) + "</td><td>" + fixed(f.defocus, 5) +
           "</td><td>" + fixed(f.beamwidth10Deg, 2) + "</td><td>" +
           fixed(f.rimLevelDb, 2) + "</td></tr>\n";
  }
  out += "</table>\n";
  // The distance 2d²/λ is read just when nearField() says so. For scale, an aperture of 0.09 m at
  // a wavelength of 0.03 m has its far field from 0.54 m on.
  if (r.nearField()) {
    out += "<p><strong>The subreflector lies " +
           fixed(r.apertureToSubreflector, 4) + unit +
           " from the feed's aperture, within its far field's start 2d&#178;/"
           "&#955; = " +
           fixed(*r.farFieldDistance, 4) + unit +
           ": the feed's far field is used in its near field.</strong></p>\n";
  }
  return out;
}

std::string feedText(const StudyFile& s) {
  // A feed given by its field goes first, as its description comes from the field's own data and
  // not from s.feed. The result is HTML that studyPage does not escape, so paths and units are
  // escaped here and in fieldFeedText.
  if (s.fieldFeed) return fieldFeedText(s);
  return s.feed.visit(FeedForms{
      [](const CosHalfAngleFeed& f) {
        return "cos^n(&#952;/2), " + fixed(f.level, 2) + " dB down at a " +
               fixed(f.beamwidth, 2) + "&#176; beamwidth";
      },
      [](const EdgeTaperFeed& f) {
        return "cos^n(&#952;/2) with " + fixed(f.taperDb, 2) +
               " dB at each design's rim";
      },
      [](const CosThetaFeed& f) {
        return "cos^q(&#952;), q = " + fixed(f.q, 3);
      },
      [&](const TabulatedFeed& f) {
        return "tabulated pattern " + escapeXml(s.patternPath) + " (" +
               std::to_string(f.table->givenRows()) + " rows)";
      }});
}

}  // namespace

std::string studyPage(const PageInput& in) {
  const StudyFile& s = in.study;
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>" +
      escapeXml(in.name) +
      ": ring-focus study</title>\n<style>\n"
      "body{font-family:sans-serif;max-width:760px;margin:1em auto;color:#222}"
      "\ntable{border-collapse:collapse;margin:0.5em 0}"
      "\ntd,th{border:1px solid #bbb;padding:2px 8px;text-align:right}"
      "\ntd:first-child{text-align:left}\nsvg{display:block;margin:0.5em 0}"
      "\n</style>\n</head>\n<body>\n<h1>" +
      escapeXml(in.name) + "</h1>\n<p>Main diameter " + fixed(s.diameter, 4) +
      " " + s.units + ", " + frequencyWords(s) + ", surface rms " +
      fixed(s.surfaceRms, 5) + " " + s.units + "; feed " + feedText(s) + "; " +
      std::to_string(in.grid.size()) + " designs.</p>\n";
  // Told to the reader because it changes what the file's levels mean: they are shifted by the
  // peak printed here before use. Other feeds have no table, and a file whose largest level is
  // within the tolerance of 0 dB needs no note.
  if (const FeedTable* table = s.feed.table();
      table && std::fabs(table->largestLevelDb()) > kPeakToleranceDb) {
    out += "<p>The pattern file's largest level is " +
           fixed(static_cast<float>(table->largestLevelDb()), 2) +
           " dB, not 0: its levels are taken relative to the peak of the "
           "planes' mean power, " +
           fixed(static_cast<float>(table->peakDb()), 2) + " dB.</p>\n";
  }
  if (!in.evaluator.feed().dialogExpressible()) {
    out +=
        "<p>The dialog cannot take this feed: the answers file runs the best "
        "design's geometry only, with the feed declined.</p>\n";
  }
  // The page goes on after this message: the grid's figure and the warning table still follow and
  // show why there is no best, while the sections that dereference the refinement are skipped.
  if (!in.refinement) {
    out +=
        "<p><strong>Every design has a warning: there is no best design, "
        "and no answers file is written; one that an earlier run of this "
        "study left in this folder is removed.</strong></p>\n";
  }
  out += "<h2>The grid</h2>\n";
  // A study with no range has a single design, so there is nothing to plot and the heading stands
  // alone.
  if (in.grid.dimensions() == 2) {
    out += efficiencyMap(in);
  } else if (in.grid.dimensions() == 1) {
    out += cut(in, in.grid.xKind(), true);
  }
  if (in.refinement && in.grid.dimensions() >= 1) {
    out += optimumWords(in);
    out += "<h2>The ten best designs of the grid</h2>\n" + rankingTable(in);
  }
  if (in.refinement && in.chosen) {
    const ChosenDesign& c = *in.chosen;
    out += "<h2>Losses through the best</h2>\n";
    // One loss chart per range. A study of one range thus gets both its efficiency line above and
    // the split into spillover and taper here.
    for (int d = 0; d < in.grid.dimensions(); ++d) {
      out += cut(in, d == 0 ? in.grid.xKind() : in.grid.yKind(), false);
    }
    out += "<h2>The chosen design</h2>\n<p>The chosen design, " +
           escapeXml(c.chosenBy) + ", is the design to build: Ds " +
           fixed(c.rays.point[static_cast<int>(AxisKind::kSubDiameter)], 4) +
           " " + escapeXml(s.units) + ", f/D " + fixed(c.rays.effectiveFD, 4) +
           ", gain " + fixed(c.gainDbi(), 3) +
           " dBi with the surface loss, by " +
           (c.physicalOptics && c.analysis != AnalysisKind::kGeometricalOptics
                ? "physical optics"
                : "ray optics") +
           ". The answers file, the JSON's chosen_design, the table below "
           "and the CAD files are all this design.</p>\n";
    if (c.coarseMachining) {
      std::string note = coarseMachiningText(s);
      // The shared text starts in lower case for use within a sentence, and its first letter is
      // overwritten to open one here; this holds as long as that text is not empty and begins with
      // a t.
      note[0] = 'T';
      out += "<p><strong>" + escapeXml(note) + ".</strong></p>\n";
    }
    if (c.feedReport) out += feedFieldText(s, *c.feedReport);
    if (!c.rays.band.empty()) out += bandTable(s, c.rays);
    out += crossSection(in, c.solved);
    out += budgetTable(in);
    if (c.pageGeometry) {
      out += buildTable(in.study, *c.pageGeometry);
      out += profilesFigure(in.study, *c.pageGeometry);
    }
    out += buildSections(c, s.units);
  }
  // The refinement is tested again because this section stands outside the block above and reads
  // the refined best for its first column.
  if (in.physicalOptics && in.refinement) out += physicalOpticsSection(in);
  if (in.compliance) out += complianceSection(*in.compliance);
  if (in.noise) out += noiseSection(*in.noise);
  // Written for each study, and always from the ray-optics outcome, so the counts cover the whole
  // grid even where physical optics judged a part of it.
  out += "<h2>Warnings</h2>\n" + warningTable(in);
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace ringfocus::study
