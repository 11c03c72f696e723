#include "view/design_view.h"

#include "view/cross_section_drawing.h"
#include "view/design_units.h"
#include "view/figure_cross_section.h"
#include "view/figure_tables.h"

namespace ringfocus::view {
namespace {

// The solved design with the labels the report printed for it.
SolvedDesign quotingTheReport(const DesignState& state, const Design& design,
                              const std::string& unit) {
  return {state, unit, design.dimensions[kAxisOffset].text,
          design.dimensions[kAxisTilt].text,
          design.dimensions[kMainVertexToFeed].text};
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
    if (v.rebuilt.drawable) {
      v.solved.emplace(quotingTheReport(*v.rebuilt.state, design, v.unit));
    }
    if (v.solved && !fitsADrawing(v.solved->state)) {
      v.noDrawing =
          "The solved geometry reaches more than 20 main diameters from the "
          "main reflector, so it is not drawn.";
    } else if (v.solved) {
      v.crossSection = crossSectionFigure(v.number, *v.solved);
      v.crossDetail = crossSectionDetail(v.number, *v.solved);
    }
    if (design.machining && !design.machining->rows.empty()) {
      v.machining = machiningFigure(v.number, design, v.unit);
    }
    int patternNumber = 0;
    for (const Feed& feed : design.feeds) {
      FeedView& f = v.feeds.emplace_back();
      f.feed = &feed;
      f.number = static_cast<int>(v.feeds.size());
      if (v.solved) {
        f.illumination =
            illuminationFigure(v.number, f.number, feed, *v.solved);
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
