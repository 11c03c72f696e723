#include "view/design_view.h"

#include "view/design_units.h"
#include "view/figure_cross_section.h"
#include "view/figure_tables.h"

namespace ringfocus::view {

std::vector<const Figure*> DesignView::figures() const {
  std::vector<const Figure*> all;
  if (crossSection) all.push_back(&*crossSection);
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
    if (state) {
      v.crossSection = crossSectionFigure(v.number, design, *state, v.unit);
    }
    if (design.machining && !design.machining->rows.empty()) {
      v.machining = machiningFigure(v.number, design, v.unit);
    }
    int patternNumber = 0;
    for (const Feed& feed : design.feeds) {
      FeedView& f = v.feeds.emplace_back();
      f.feed = &feed;
      f.number = static_cast<int>(v.feeds.size());
      if (state) {
        f.illumination =
            illuminationFigure(v.number, f.number, feed, *state, v.unit);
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
