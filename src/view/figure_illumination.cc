/*
 * Computes a feed's relative aperture level against radius: the feed is rebuilt, its amplitude
 * taken through the mapping and converted to decibels, and the curve cut at the lower end of the
 * level axis before it is charted. The axis must be settled before the cut, because the cut
 * interpolates to its floor. NaN points separate the runs of the curve that remain.
 */
#include <cmath>

#include "design/aperture/aperture_table.h"
#include "design/aperture/illumination.h"
#include "svg/chart.h"
#include "view/design_rebuild.h"
#include "view/figure_tables.h"

namespace ringfocus::view {

std::optional<Figure> illuminationFigure(int n, int feedNumber,
                                         const Feed& feed,
                                         const SolvedDesign& design) {
  const ApertureMapping& mapping = design.mapping;
  const std::optional<FeedPattern> pattern = rebuildFeed(feed);
  if (!pattern) return std::nullopt;
  ApertureTable amplitude{};
  illuminate(mapping, *pattern, amplitude);
  Series level{"", {}, {colour::kBlue, 2.2}};
  for (int i = 0; i < kApertureSamples; ++i) {
    const double a = amplitude[i];
    // An amplitude of 0.5 gives -6.02 dB; zero has no logarithm and becomes a NaN gap.
    level.points.push_back(
        {mapping.apertureRadius[i], a > 0 ? 20 * std::log10(a) : std::nan("")});
  }
  Range y = roundRange(dataRangeY({level}));
  // The axis reaches at least up to 0 dB and at most down to -40 dB: data falling to -75 is cut at
  // -40, while data ending at -12 keeps its own rounded floor.
  y.hi = std::max(y.hi, 0.0);
  y.lo = std::max(y.lo, -40.0);
  // Near the subreflector's shadow the level falls without bound: the curve
  // ends where it meets the floor instead of running on below the plot
  // (where only the clip would keep it off the radius labels).
  std::vector<Point> kept;
  for (std::size_t i = 0; i < level.points.size(); ++i) {
    const Point p = level.points[i];
    // Negated so that NaN points are kept as well and their gaps survive.
    if (!(p.y < y.lo)) {
      kept.push_back(p);
      continue;
    }
    // A point below the floor is replaced by a crossing toward each neighbour at or above it. For
    // i = 0 the index i - 1 wraps to a huge value, which the size test rejects; a NaN neighbour
    // fails the level test.
    for (const std::size_t k : {i - 1, i + 1}) {
      if (k >= level.points.size() || !(level.points[k].y >= y.lo)) continue;
      const Point q = level.points[k];
      // With p at -50, q at -30 and the floor at -40, u is 0.5, the midpoint. The divisor is
      // positive, as q is not below the floor and p is.
      const double u = (y.lo - p.y) / (q.y - p.y);
      const Point edge{p.x + u * (q.x - p.x), y.lo};
      if (k == i - 1) {
        kept.push_back(edge);
        kept.push_back({NAN, NAN});
      } else {
        // The curve rises back into view here, so the break goes before the crossing, and is
        // needed only if something was drawn earlier.
        if (!kept.empty()) kept.push_back({NAN, NAN});
        kept.push_back(edge);
      }
    }
  }
  level.points = kept;
  const double D = design.geometry.mainDiameter,
               Ds = design.geometry.subDiameter;
  Chart chart({figureId(n, "illumination", feedNumber),
               "Aperture illumination, feed " + std::to_string(feedNumber),
               "aperture radius" + unitSuffix(design.unit),
               "relative level (dB)",
               {0, D / 2 * 1.04},
               y});
  chart.segment({Ds / 2, y.lo}, {Ds / 2, y.hi}, {colour::kGrey, 1, "3 3"});
  chart.label({Ds / 2, y.lo}, " shadow of the subreflector",
              {11, Anchor::kStart, "#555", false, -90});
  chart.segment({D / 2, y.lo}, {D / 2, y.hi}, {colour::kGrey, 1, "3 3"});
  chart.label({D / 2, y.lo}, " rim", {11, Anchor::kStart, "#555", false, -90});
  chart.curve(level);
  Figure f;
  f.name = figureName(n, "illumination", feedNumber);
  f.title = "Illumination, feed " + std::to_string(feedNumber);
  f.caption = "Feed " + std::to_string(feedNumber) + ": beamwidth " +
              feed.beamwidthDeg.text + "\u00b0 at " + feed.levelDb.text +
              " dB; spillover " + withMinusSign(feed.spilloverDb.text) +
              " dB, taper " + withMinusSign(feed.taperDb.text) +
              " dB. Aperture amplitude of the " + pattern->formName() +
              " feed through the aperture mapping, relative to its largest "
              "value.";
  f.svg = chart.finish();
  return f;
}

}  // namespace ringfocus::view
