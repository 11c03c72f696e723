// What to build from a best: the nine dimensions against the dialog's own
// single-precision solution of the same design, and both generating curves
// against the reflectors' focal properties.
#include "study/best_build.h"

#include <gtest/gtest.h>

#include <cmath>

#include "design/geometry/design_solution.h"
#include "report/dimension_table.h"
#include "study/study_file.h"

namespace ringfocus::study {
namespace {

StudyFile oneDesign(const std::string& fd) {
  return parseStudyFile(
      "units = \"m\"\nfocal_length = 8\ndiameter = 20\n"
      "subreflector_diameter = 3\n" +
          fd +
          "\nfrequency_ghz = 10\n[feed]\nbeamwidth = 60\n"
          "level = 10\n",
      "build.toml");
}

TEST(BestBuildTest, DimensionsAgreeWithTheDialogsSolution) {
  // f/D 0.6 and its full subtended angle, 4 atan(1 / 2.4) = 90.4795 degrees.
  for (const char* fd :
       {"effective_f_over_d = 0.6", "subtended_angle = 90.47946"}) {
    SCOPED_TRACE(fd);
    const StudyFile s = oneDesign(fd);
    DesignResult best;
    best.point = {8, 3, s.axis(AxisKind::kFeedAngle).from};
    const auto b = bestBuild(s, best);
    ASSERT_TRUE(b);
    DesignState dialog;
    ASSERT_TRUE(solveInputs(dialog, {8, 20, 3, 0.6f}));
    const auto rows = report::dimensionRows();
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const double expected = dialog.*(rows[k].member) / rows[k].scale;
      // The dialog's search converges to 1e-5 in d; its floats carry about
      // seven digits of lengths near 10.
      EXPECT_NEAR(b->dimensions[k], expected, 1e-4 * (1 + std::fabs(expected)))
          << rows[k].pageName;
    }
    EXPECT_DOUBLE_EQ(b->feed.z, b->dimensions[report::kMainVertexToFeed]);
  }
}

TEST(BestBuildTest, CurvesKeepTheFocalProperties) {
  const StudyFile s = oneDesign("effective_f_over_d = 0.6");
  DesignResult best;
  best.point = {8, 3, 0.6f};
  const auto b = bestBuild(s, best);
  ASSERT_TRUE(b);
  const ExactDesign& g = b->design;
  const double d = g.axisOffset, zf = g.focalPlaneHeight;
  ASSERT_EQ(b->main.size(), static_cast<std::size_t>(kProfilePoints));
  ASSERT_EQ(b->sub.size(), static_cast<std::size_t>(kProfilePoints));
  // The main reflector runs from the inner edge on the main-vertex plane to
  // the rim at D/2, a main depth higher.
  EXPECT_NEAR(b->main.front().rho, 1.5, 1e-12);
  EXPECT_NEAR(b->main.front().z, 0, 1e-9);
  EXPECT_NEAR(b->main.back().rho, 10, 1e-12);
  EXPECT_NEAR(b->main.back().z, b->dimensions[report::kMainDepth], 1e-9);
  // A parabola about the ring point of its own half-plane: the distance to
  // the focus less the height above the focal plane is 2F.
  for (const ProfilePoint& p : b->main) {
    EXPECT_NEAR(std::hypot(p.rho - d, p.z - zf) - (p.z - zf), 16, 1e-9);
  }
  // The subreflector: from its vertex on the axis (the subreflector top) to
  // its rim at Ds/2; an ellipse with foci at the feed and the ring point of
  // the opposite half-plane.
  EXPECT_NEAR(b->sub.front().rho, 0, 1e-12);
  EXPECT_NEAR(b->sub.front().z, b->dimensions[report::kSubTopHeight], 1e-9);
  EXPECT_NEAR(b->sub.back().rho, 1.5, 1e-9);
  for (const ProfilePoint& p : b->sub) {
    const double path =
        std::hypot(p.rho, p.z - b->feed.z) + std::hypot(p.rho + d, p.z - zf);
    EXPECT_NEAR(path, g.ellipse2a, 1e-9);
  }
}

}  // namespace
}  // namespace ringfocus::study
