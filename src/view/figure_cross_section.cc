/*
 * Draws the whole meridian cross-section: the drawing's span is widened for the labels, the chart
 * is made from those ranges, and the lines, rays, reflectors, marks and height dimension are then
 * added in the design's own length unit. Margins and dimension offsets are fractions of the main
 * diameter, so the layout keeps its proportions whatever the size of the design. Positions come
 * from the solved geometry, the numbers in the labels from the printed texts.
 */
#include "view/figure_cross_section.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "design/aperture/aperture_table.h"
#include "drawing/cross_section_drawing.h"
#include "svg/chart.h"

namespace ringfocus::view {

Figure crossSectionFigure(int n, const SolvedDesign& design) {
  const SolvedGeometry& s = design.geometry;
  const std::string& unit = design.unit;
  const CrossSectionDrawing d = crossSectionDrawing(s);
  const double D = s.mainDiameter;
  Range x = drawingSpan(d, &Point::x), y = drawingSpan(d, &Point::y);
  // For a main diameter of 20 this margin is 3.2, and the dimension line stands 1.6 outside the
  // rim within it. Moving that line further out needs a wider margin here.
  x.lo -= 0.16 * D;  // room for the main-vertex-to-feed dimension
  x.hi += 0.03 * D;
  y.lo -= 0.06 * D;
  y.hi += 0.08 * D;
  const std::string u = unit.empty() ? "" : " " + unit;
  Chart chart({figureId(n, "cross-section"), "Meridian cross-section",
               "radius from the symmetry axis" + unitSuffix(unit),
               "height above the main-vertex plane" + unitSuffix(unit), x, y,
               720, 430, true});
  const Range all = chart.axes().y;
  const Stroke axisStroke{colour::kGrey, 1, "10 3 2 3"};
  chart.segment({0, all.lo}, {0, all.hi}, axisStroke);
  chart.label({0, all.hi}, "symmetry axis",
              {11, Anchor::kStart, "#555", false, 0}, {4, 14});
  chart.segment({-D / 2, d.focalPlane}, {D / 2, d.focalPlane},
                {colour::kBlue, 1, "5 4"});
  for (const Series& ray : d.rays) chart.curve(ray);
  for (const Series& r : d.reflectors) chart.curve(r);
  chart.legendEntry("reflectors", {colour::kInk, 3.2});
  chart.legendEntry("rays of the aperture mapping", {colour::kOrange, 1.2});
  chart.legendEntry("aperture plane (focal plane)", {colour::kBlue, 1, "5 4"});

  // The ellipse's axis, from the feed through the far focus on the ring.
  const Point dir{d.ring.x - d.feed.x, d.ring.y - d.feed.y};
  const double len = std::hypot(dir.x, dir.y);
  // Without a distance between feed and ring the axis has no direction, and `reach` would divide
  // by zero.
  if (len > 0) {
    const double reach = 0.16 * D / len;
    const Point end =
        withinRanges(d.feed, dir, reach, chart.axes().x, chart.axes().y);
    chart.segment(d.feed, end, {colour::kPurple, 1.2, "6 3"});
    chart.label(
        end, "ellipse axis, tilt " + withMinusSign(design.axisTilt) + "\u00b0",
        {12, Anchor::kStart, std::string_view(colour::kPurple)}, {6, 4});
  }
  chart.mark(d.feed, MarkerShape::kTriangle, colour::kRed, "feed", {8, 14});
  chart.mark(d.ring, MarkerShape::kCircle, colour::kBlue,
             "focal ring, d = " + withMinusSign(design.axisOffset) + u,
             {8, 16});
  chart.mark({-d.ring.x, d.ring.y}, MarkerShape::kCircle, colour::kBlue);

  // Main vertex to feed: a dimension line left of the main reflector.
  const double xDim = -D / 2 - 0.08 * D;
  const Stroke thin{"#333", 0.9}, dotted{"#999", 0.8, "2 3"};
  // Dotted extension lines carry the two measured heights, zero and the feed's, slightly past the
  // dimension line: for a diameter of 20 that line is at -11.6 and they end at -12.
  chart.segment({-s.subDiameter / 2, 0}, {xDim - 0.02 * D, 0}, dotted);
  chart.segment(d.feed, {xDim - 0.02 * D, d.feed.y}, dotted);
  chart.segment({xDim, 0}, {xDim, d.feed.y}, thin);
  for (double h : {0.0, d.feed.y}) {
    chart.segment({xDim - 0.012 * D, h}, {xDim + 0.012 * D, h}, thin);
  }
  // Turned by 90 degrees and centred at half the feed's height, so the text runs along the
  // dimension line.
  chart.label(
      {xDim - 0.02 * D, d.feed.y / 2},
      "main vertex to feed " + withMinusSign(design.mainVertexToFeed) + u,
      {12, Anchor::kMiddle, "#111", false, -90});

  Figure f;
  f.name = figureName(n, "cross-section");
  f.title = "Cross-section";
  // The ray count is a division rounded up, since the first sample counts too: 201 samples taken
  // every 25th would give 225 / 25 = 9, the samples 0 to 200.
  f.caption =
      "Meridian cross-section to scale, solved again from the report's focal "
      "length, diameters and effective f/D; " +
      std::to_string((kApertureSamples + kRayEvery - 1) / kRayEvery) +
      " of the aperture mapping's 201 rays on each half.";
  f.svg = chart.finish();
  return f;
}

}  // namespace ringfocus::view
