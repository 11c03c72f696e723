#include "study/optimum_region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "study/study_file.h"

namespace ringfocus::study {
namespace {

// Ds 2 to 4 by 0.1 and f/D 0.4 to 0.8 by 0.05, with a total of
// -0.5 - (Ds - 3)^2 - 8 (f/D - 0.6)^2 dB: within 0.1 dB of the best lie
// Ds 2.7-3.3 and f/D 0.5-0.7 (the next values lose 0.16 and 0.18 dB).
class OptimumRegionTest : public ::testing::Test {
 protected:
  OptimumRegionTest()
      : study_(parseStudyFile(
            "units = \"m\"\nfocal_length = 8\ndiameter = 20\n"
            "subreflector_diameter = { from = 2, to = 4, step = 0.1 }\n"
            "effective_f_over_d = { from = 0.4, to = 0.8, step = 0.05 }\n"
            "frequency_ghz = 10\n[feed]\nbeamwidth = 60\nlevel = 10\n",
            "region.toml")),
        grid_(study_) {
    for (std::int64_t k = 0; k < grid_.size(); ++k) {
      const DesignPoint p = grid_.point(k);
      const double ds = p[1] - 3.0, fd = p[2] - 0.6;
      const float total = static_cast<float>(-0.5 - ds * ds - 8 * fd * fd);
      outcome_.cells.push_back({0, 0, total, 0, DesignFault::kNone, false});
    }
  }
  StudyFile study_;
  StudyGrid grid_;
  GridOutcome outcome_;
};

TEST_F(OptimumRegionTest, RegionSpansTheDesignsWithinTheMargin) {
  // A design with a warning counts for nothing, however good its numbers.
  outcome_.cells[0] = {0, 0, 0.0f, 0, DesignFault::kProfileFolds, true};
  const OptimumRegion region = regionWithin(grid_, outcome_, -0.5, 0.1);
  ASSERT_EQ(region.axes.size(), 2u);
  EXPECT_EQ(region.axes[0].kind, AxisKind::kSubDiameter);
  EXPECT_NEAR(region.axes[0].lo, 2.7, 1e-6);
  EXPECT_NEAR(region.axes[0].hi, 3.3, 1e-6);
  EXPECT_NEAR(region.axes[1].lo, 0.5, 1e-6);
  EXPECT_NEAR(region.axes[1].hi, 0.7, 1e-6);
  EXPECT_EQ(region.axes[0].decimals, 1);
  EXPECT_EQ(region.axes[1].decimals, 1);
  // Inside the ellipse (Ds - 3)^2 + 8 (f/D - 0.6)^2 <= 0.1 of the grid.
  int inside = 0;
  for (int i = -3; i <= 3; ++i)
    for (int j = -2; j <= 2; ++j)
      if (0.01 * i * i + 8 * 0.0025 * j * j <= 0.1 + 1e-9) ++inside;
  EXPECT_EQ(region.designs, inside);
  EXPECT_EQ(regionWithin(grid_, outcome_, 10.0, 0.1).designs, 0);
}

TEST(JustifiedDecimalsTest, FirstDigitThatChangesAcrossTheExtent) {
  const struct {
    double extent;
    int decimals;
  } kCases[] = {{0.25, 1},  {0.02, 2}, {1.0, 0}, {3.0, 0},
                {0.001, 3}, {0.0, 0},  {NAN, 0}};
  for (const auto& c : kCases) {
    EXPECT_EQ(justifiedDecimals(c.extent), c.decimals) << c.extent;
  }
}

TEST_F(OptimumRegionTest, EdgesAndRanking) {
  const std::int64_t ny = grid_.ny();
  EXPECT_TRUE(bestOnEdges(grid_, 10 * ny + 4).empty());  // Ds 3, f/D 0.6
  const auto corner = bestOnEdges(grid_, 0);
  ASSERT_EQ(corner.size(), 2u);
  EXPECT_EQ(corner[0].kind, AxisKind::kSubDiameter);
  EXPECT_EQ(corner[0].side, -1);
  EXPECT_EQ(corner[1].kind, AxisKind::kFeedAngle);
  EXPECT_EQ(corner[1].side, -1);
  const auto top = bestOnEdges(grid_, 10 * ny + ny - 1);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].side, +1);

  outcome_.cells[10 * ny + 4].warned = true;
  const auto ranked = rankedDesigns(outcome_, 3);
  ASSERT_EQ(ranked.size(), 3u);
  // Without the best: its neighbours in Ds (0.01 dB) before those in f/D
  // (0.02 dB); grid points are floats, so a tie may fall either way.
  EXPECT_EQ(std::min(ranked[0], ranked[1]), 9 * ny + 4);
  EXPECT_EQ(std::max(ranked[0], ranked[1]), 11 * ny + 4);
  EXPECT_TRUE(ranked[2] == 10 * ny + 3 || ranked[2] == 10 * ny + 5);
  // Equal totals keep grid order.
  for (CellSummary& c : outcome_.cells) c.totalDb = -1;
  const auto tied = rankedDesigns(outcome_, 2);
  EXPECT_EQ(tied, (std::vector<std::int64_t>{0, 1}));
}

}  // namespace
}  // namespace ringfocus::study
