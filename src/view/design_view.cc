#include "view/design_view.h"

#include "view/cross_section_drawing.h"
#include "view/design_units.h"
#include "view/figure_cross_section.h"
#include "view/figure_tables.h"

namespace ringfocus::view {
namespace {

// A drawing to scale shows nothing useful of a geometry that runs off to
// far beyond the reflectors.
bool fitsADrawing(const DesignState& s) {
  const CrossSectionDrawing d = crossSectionDrawing(s);
  const double limit = 20.0 * s.mainDiameter;
  return drawingSpan(d, &Point::x).span() <= limit &&
         drawingSpan(d, &Point::y).span() <= limit;
}

}  // namespace

std::vector<const Figure*> DesignView::figures() const {
  std::vector<const Figure*> all;
  if (crossSection) all.push_back(&*crossSection);
  if (crossDetail) all.push_back(&*crossDetail);
  if (machining) all.push_back(&*machining);
  for (const FeedView& f : feeds) {
    if (f.illumination) all.push_back(&*f.illumination);
    for (const Figure& p : f.patterns) all.push_back(&p);
  }
  if (sweep) all.push_back(&*sweep);
  return all;
}

std::vector<DesignView> designViews(const Report& report) {
  std::vector<DesignView> views;
  views.reserve(report.designs.size());
  for (const Design& design : report.designs) {
    DesignView& v = views.emplace_back();
    v.design = &design;
    v.number = static_cast<int>(views.size());
    v.unit = designUnit(design);
    v.rebuilt = rebuildDesign(design);
    const DesignState* state =
        v.rebuilt.drawable ? v.rebuilt.state.get() : nullptr;
    if (state && !fitsADrawing(*state)) {
      v.noDrawing =
          "The solved geometry reaches more than 20 main diameters from the "
          "main reflector, so it is not drawn.";
    } else if (state) {
      v.crossSection = crossSectionFigure(v.number, design, *state, v.unit);
      v.crossDetail = crossSectionDetail(v.number, design, *state, v.unit);
    }
    if (design.machining && !design.machining->rows.empty()) {
      v.machining = machiningFigure(v.number, design, v.unit);
    }
    int patternNumber = 0;
    for (const Feed& feed : design.feeds) {
      FeedView& f = v.feeds.emplace_back();
      f.feed = &feed;
      f.number = static_cast<int>(v.feeds.size());
      const std::optional<FeedPattern> pattern = rebuildFeed(feed);
      if (state && pattern) {
        f.illumination = illuminationFigure(v.number, f.number, feed, *pattern,
                                            *state, v.unit);
      }
      for (const PatternTable& table : feed.patterns) {
        ++patternNumber;
        if (table.rows.empty()) continue;
        f.patterns.push_back(
            patternFigure(v.number, f.number, patternNumber, feed, table));
      }
    }
    if (design.sweep && !design.sweep->rows.empty()) {
      v.sweep = sweepFigure(v.number, *design.sweep);
    }
  }
  return views;
}

}  // namespace ringfocus::view
