/*
 * Draws the surroundings of the subreflector by computing the cross-section drawing again and
 * framing it with narrower ranges. The frame comes from the subreflector diameter and the heights
 * of feed, ring and subreflector top, and the dimension offsets scale with the same padding.
 * Positions come from the solved geometry, while the numbers in the labels are the design's
 * printed texts.
 */
#include <algorithm>
#include <cmath>

#include "drawing/cross_section_drawing.h"
#include "svg/chart.h"
#include "view/figure_cross_section.h"

namespace ringfocus::view {

Figure crossSectionDetail(int n, const SolvedDesign& design) {
  const SolvedGeometry& s = design.geometry;
  const std::string& unit = design.unit;
  const CrossSectionDrawing d = crossSectionDrawing(s);
  const double Ds = s.subDiameter;
  const double top =
      std::max({static_cast<double>(s.subTopHeight), d.feed.y, d.ring.y});
  const double bottom = std::min(d.feed.y, d.ring.y);
  // The padding is a quarter of the larger extent: a diameter of 3 and a height span of 1 give
  // 0.75, so the range reaches 0.75 below the lowest point and 0.45 above the highest.
  const double pad = 0.25 * std::max(Ds, top - bottom);
  Chart chart({figureId(n, "cross-detail"),
               "Detail about the subreflector",
               "radius from the symmetry axis" + unitSuffix(unit),
               "height above the main-vertex plane" + unitSuffix(unit),
               {-0.8 * Ds, 0.8 * Ds},
               {bottom - pad, top + 0.6 * pad},
               720,
               430,
               true});
  const Range y = chart.axes().y, x = chart.axes().x;
  chart.segment({0, y.lo}, {0, y.hi}, {colour::kGrey, 1, "10 3 2 3"});
  chart.segment({x.lo, d.focalPlane}, {x.hi, d.focalPlane},
                {colour::kBlue, 1, "5 4"});
  for (const Series& ray : d.rays) chart.curve(ray);
  for (const Series& r : d.reflectors) chart.curve(r);
  const std::string u = unit.empty() ? "" : " " + unit;

  // Axis offset: from the axis to the ring point, above the focal plane.
  const double h = d.ring.y + 0.12 * pad;
  const Stroke thin{"#222", 1.1};
  chart.segment({0, h}, {d.ring.x, h}, thin);
  // A short upright tick closes each end of the dimension line.
  for (double at : {0.0, d.ring.x}) {
    chart.segment({at, h - 0.04 * pad}, {at, h + 0.04 * pad}, thin);
  }
  chart.label({d.ring.x, h}, "d = " + withMinusSign(design.axisOffset) + u,
              {13, Anchor::kStart, "#111", true}, {6, 4});

  // The ellipse's axis through the far focus, with the tilt from the axis.
  const Point dir{d.ring.x - d.feed.x, d.ring.y - d.feed.y};
  const double len = std::hypot(dir.x, dir.y);
  // A feed lying on the ring point would give no direction and a division by zero, so the axis is
  // then left out.
  if (len > 0) {
    const Point end = withinRanges(d.feed, dir, 3 * pad / len, x, y);
    chart.segment(d.feed, end, {colour::kPurple, 1.4, "6 3"});
    chart.label(
        end,
        "ellipse axis, tilt \u03b1 = " + withMinusSign(design.axisTilt) +
            "\u00b0",
        {13, Anchor::kStart, std::string_view(colour::kPurple), true}, {6, 4});
  }
  chart.label({0, y.hi}, "symmetry axis", {11, Anchor::kStart, "#555"},
              {4, 14});
  chart.label({x.hi, d.focalPlane}, "focal plane",
              {11, Anchor::kEnd, std::string_view(colour::kBlue)}, {-4, -5});
  chart.mark(d.feed, MarkerShape::kTriangle, colour::kRed, "feed", {10, 4});
  chart.mark(d.ring, MarkerShape::kCircle, colour::kBlue);
  // The drawing holds the ring point on one side; its mirror image carries the name, as the other
  // already has the offset dimension beside it.
  chart.mark({-d.ring.x, d.ring.y}, MarkerShape::kCircle, colour::kBlue,
             "focal ring", {-8, -10}, Anchor::kEnd);
  Figure f;
  f.name = figureName(n, "cross-detail");
  f.title = "Cross-section detail";
  f.caption =
      "The feed, the subreflector and the focal ring to scale: the feed "
      "sees the subreflector beyond the axis, whose rays cross to the focal "
      "ring point at d from the axis; the subreflector's ellipse has its "
      "foci at the feed and on the ring, its axis tilted by \u03b1.";
  f.svg = chart.finish();
  return f;
}

}  // namespace ringfocus::view
