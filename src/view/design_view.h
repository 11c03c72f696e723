// Everything the outputs show of one design: the report's sections, the
// design solved again with its check, and its figures in page order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "view/design_rebuild.h"
#include "view/figure.h"
#include "view/pattern_lobes.h"
#include "view/report_names.h"
#include "view/solved_design.h"

namespace ringfocus::view {

struct FeedView {
  const Feed* feed = nullptr;
  int number = 0;  // 1-based within the design
};

struct DesignView {
  const Design* design = nullptr;
  int number = 0;    // 1-based in the report
  std::string unit;  // as the pattern blocks state it, or empty
  RebuiltDesign rebuilt;
  // What the figures draw from: set when the rebuilt design is drawable.
  std::optional<SolvedDesign> solved;
  std::vector<FeedView> feeds;
  // The marks of each pattern table computed from the solved design,
  // numbered through the design in report order (pattern k at k - 1).
  std::vector<PatternLobes> patternLobes;
  // Why a drawable design has no cross-section; empty when it has one.
  std::string noDrawing;
  // The figures of each of designSections(), in its order.
  std::vector<std::vector<Figure>> sectionFigures;

  // Every drawn figure, in page order.
  std::vector<const Figure*> figures() const;
};

// The view of one design, numbered from 1 in the report; it points into
// `design`, which must outlive it.
DesignView designView(const Design& design, int number);

std::vector<DesignView> designViews(const Report& report);

}  // namespace ringfocus::view
