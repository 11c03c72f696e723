#include "view/figure_cross_section.h"

#include <gtest/gtest.h>

#include "design/aperture/aperture_mapping.h"
#include "design/geometry/design_solution.h"
#include "drawing/cross_section_drawing.h"

namespace ringfocus::view {
namespace {

// The example design (F 8, D 20, Ds 3, f/D 0.6) as a program that has only
// its geometry draws it. The expected texts are those the dialog printed in
// examples/typical-report.txt for the same four inputs.
class SolvedCrossSectionTest : public ::testing::Test {
 protected:
  SolvedCrossSectionTest() {
    solveInputs(state_, {8, 20, 3, 0.6f});
    mapping_ = apertureMappingOf(state_);
  }
  SolvedGeometry state_;
  ApertureMapping mapping_;
};

TEST_F(SolvedCrossSectionTest, LabelsArePrintedAsTheReportPrintsThem) {
  const SolvedDesign d = solvedDesign(state_, mapping_, "m");
  EXPECT_EQ(d.axisOffset, "0.27168");
  EXPECT_EQ(d.axisTilt, "25.51");
  EXPECT_EQ(d.mainVertexToFeed, "7.3836");
  EXPECT_EQ(&d.geometry, &state_);
  EXPECT_EQ(&d.mapping, &mapping_);
}

TEST_F(SolvedCrossSectionTest, BothDrawingsQuoteTheLabelsTheyAreGiven) {
  ASSERT_TRUE(fitsADrawing(state_));
  // Labels unlike anything the geometry would print, so they must be quoted.
  const SolvedDesign d{state_, mapping_, "ft", "-1.5", "-2.25", "3.125"};
  struct Case {
    const char* what;
    Figure figure;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"whole",
       crossSectionFigure(4, d),
       {"focal ring, d = \u22121.5 ft", "ellipse axis, tilt \u22122.25\u00b0",
        "main vertex to feed 3.125 ft", "radius from the symmetry axis (ft)"}},
      {"detail",
       crossSectionDetail(4, d),
       {"d = \u22121.5 ft", "tilt \u03b1 = \u22122.25\u00b0",
        "radius from the symmetry axis (ft)"}},
  };
  EXPECT_EQ(cases[0].figure.name, "design4-cross-section");
  EXPECT_EQ(cases[1].figure.name, "design4-cross-detail");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& text : c.texts) {
      EXPECT_NE(c.figure.svg.find(text), std::string::npos) << text;
    }
  }
}

}  // namespace
}  // namespace ringfocus::view
