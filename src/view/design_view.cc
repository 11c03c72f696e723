/*
 * Fills each design's view in a fixed order: the rebuild comes first, then the solved design with
 * its drawing check, then the feeds with their pattern lobes, and last the figures. The figures
 * come last because a section's draw function is handed the view as filled so far. They are stored
 * section by section, and figures() later flattens them into pointers.
 */
#include "view/design_view.h"

#include "drawing/cross_section_drawing.h"
#include "view/design_sections.h"
#include "view/design_units.h"

namespace ringfocus::view {
namespace {

// The solved design with the labels the report printed for it.
SolvedDesign quotingTheReport(const RebuiltDesign& rebuilt,
                              const Design& design, const std::string& unit) {
  // Geometry and mapping are dereferenced unchecked, so the caller must test `drawable` first.
  return {*rebuilt.geometry,
          *rebuilt.mapping,
          unit,
          design.dimensions[kAxisOffset].text,
          design.dimensions[kAxisTilt].text,
          design.dimensions[kMainVertexToFeed].text};
}

}  // namespace

std::vector<const Figure*> DesignView::figures() const {
  std::vector<const Figure*> all;
  for (const std::vector<Figure>& section : sectionFigures) {
    for (const Figure& f : section) {
      // The pointers lead into sectionFigures and hold only while this view lives and its sections
      // stay unchanged.
      if (f.drawn()) all.push_back(&f);
    }
  }
  return all;
}

DesignView designView(const Design& design, int number) {
  DesignView v;
  v.design = &design;
  v.number = number;
  v.unit = designUnit(design);
  v.rebuilt = rebuildDesign(design);
  if (v.rebuilt.drawable) {
    v.solved.emplace(quotingTheReport(v.rebuilt, design, v.unit));
    if (!fitsADrawing(v.solved->geometry)) {
      v.noDrawing =
          "The solved geometry reaches more than 20 main diameters from "
          "the main reflector, so it is not drawn.";
    }
  }
  const SolvedDesign* solved = v.solved ? &*v.solved : nullptr;
  for (const Feed& feed : design.feeds) {
    v.feeds.push_back({&feed, static_cast<int>(v.feeds.size()) + 1});
    for (std::size_t k = 0; k < feed.patterns.size(); ++k) {
      // A null `solved` still pushes an entry, so a table's index stays its running number less
      // one.
      v.patternLobes.push_back(patternLobes(solved, feed, k));
    }
  }
  for (const DesignSection& section : designSections()) {
    // A section without a draw function adds an empty list, which keeps the indices in step with
    // designSections().
    v.sectionFigures.push_back(section.draw ? section.draw(v)
                                            : std::vector<Figure>{});
  }
  return v;
}

std::vector<DesignView> designViews(const Report& report) {
  std::vector<DesignView> views;
  views.reserve(report.designs.size());
  for (const Design& design : report.designs) {
    views.push_back(designView(design, static_cast<int>(views.size()) + 1));
  }
  return views;
}

}  // namespace ringfocus::view
