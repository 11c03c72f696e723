// The region near a study's best, the digits it justifies, the edges of the
// ranges and the order of the best designs, on a grid whose totals are a
// paraboloid with closed-form level sets.
#include "study/near_best.h"

#include <gtest/gtest.h>

#include <cmath>

#include "study/study_file.h"

namespace ringfocus::study {
namespace {

// Ds 1..3 by 0.1 and f/D 0.5..1 by 0.05, F and D fixed.
StudyFile gridStudy() {
  return parseStudyFile(
      "units = \"m\"\nfocal_length = 8\ndiameter = 20\n"
      "subreflector_diameter = { from = 1, to = 3, step = 0.1 }\n"
      "effective_f_over_d = { from = 0.5, to = 1, step = 0.05 }\n"
      "frequency_ghz = 10\n[feed]\nbeamwidth = 60\nlevel = 10\n",
      "near.toml");
}

// Total loss -((Ds - 2)/0.5)^2 - ((f/D - 0.7)/0.1)^2 dB: the designs within
// w dB of the peak have |Ds - 2| < 0.5 sqrt(w) and |f/D - 0.7| < 0.1 sqrt(w).
GridOutcome paraboloid(const StudyGrid& g) {
  GridOutcome o;
  for (std::int64_t k = 0; k < g.size(); ++k) {
    const DesignPoint p = g.point(k);
    const double u = (p[1] - 2.0) / 0.5, v = (p[2] - 0.7) / 0.1;
    const float total = static_cast<float>(-(u * u) - v * v);
    o.cells.push_back({0, 0, total, 100, DesignFault::kNone, false});
  }
  return o;
}

TEST(NearBestTest, RegionSpansTheClosedFormLevelSet) {
  const StudyFile s = gridStudy();
  const StudyGrid g(s);
  GridOutcome o = paraboloid(g);
  struct Case {
    double within;
    double dsLo, dsHi, fdLo, fdHi;
    std::int64_t designs;
  };
  // 0.1 dB: |Ds - 2| < 0.158, |f/D - 0.7| < 0.0316; 0.5 dB: 0.354, 0.0707
  // The counts are the grid points inside the ellipse: 3, and 7 + 5 + 5.
  const Case cases[] = {{0.1, 1.9, 2.1, 0.7, 0.7, 3},
                        {0.5, 1.7, 2.3, 0.65, 0.75, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.within);
    const NearBest r = nearBest(g, o, 0.0, c.within);
    ASSERT_EQ(r.spans.size(), 2u);
    EXPECT_EQ(r.spans[0].kind, AxisKind::kSubDiameter);
    EXPECT_NEAR(r.spans[0].lo, c.dsLo, 1e-6);
    EXPECT_NEAR(r.spans[0].hi, c.dsHi, 1e-6);
    EXPECT_NEAR(r.spans[1].lo, c.fdLo, 1e-6);
    EXPECT_NEAR(r.spans[1].hi, c.fdHi, 1e-6);
    EXPECT_EQ(r.designs, c.designs);
  }
  // A design with a warning is no part of the region, however good.
  const std::int64_t at21 = 11 * g.ny() + 4;  // Ds 2.1, f/D 0.7
  ASSERT_NEAR(g.point(at21)[1], 2.1, 1e-6);
  o.cells[static_cast<std::size_t>(at21)].warned = true;
  const NearBest r = nearBest(g, o, 0.0, 0.1);
  EXPECT_NEAR(r.spans[0].hi, 2.0, 1e-6);
  EXPECT_EQ(r.designs, 2);
}

TEST(NearBestTest, DecimalsShowATenthOfTheRegion) {
  struct Case {
    double width, step;
    int decimals;
  };
  const Case cases[] = {
      {0.25, 0.05, 2},   // Ds 2.2-2.45: 2.32
      {0.02, 0.001, 3},  // f/D 0.87-0.89: 0.882
      {0, 0.1, 2},       // one grid point: the step is what is known
      {3, 0.5, 1},      {1e-9, 1e-9, 6},  // never more than six
  };
  for (const Case& c : cases) {
    EXPECT_EQ(justifiedDecimals(c.width, c.step), c.decimals)
        << c.width << " " << c.step;
  }
}

TEST(NearBestTest, StepDecimalsPrintEachValueAsWritten) {
  // The steps as the study reads them, in single precision.
  const std::pair<float, int> cases[] = {{0.25f, 2}, {0.1f, 1},   {0.025f, 3},
                                         {1.0f, 0},  {0.005f, 3}, {2.5f, 1}};
  for (const auto& [step, decimals] : cases) {
    EXPECT_EQ(stepDecimals(step), decimals) << step;
  }
}

TEST(NearBestTest, EdgesOfTheRangesTheBestSitsOn) {
  const StudyFile s = gridStudy();
  const StudyGrid g(s);
  struct Case {
    float ds, fd;
    std::vector<std::pair<AxisKind, bool>> edges;
  };
  const Case cases[] = {
      {2.0f, 0.7f, {}},
      {3.0f, 0.7f, {{AxisKind::kSubDiameter, true}}},
      {2.0f, 0.5f, {{AxisKind::kFeedAngle, false}}},
      {1.0f,
       1.0f,
       {{AxisKind::kSubDiameter, false}, {AxisKind::kFeedAngle, true}}},
      {2.95f, 0.97f, {}},  // half a step inside is not on the edge
      {2.98f, 0.6f, {{AxisKind::kSubDiameter, true}}},  // a fifth of one is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ds << " " << c.fd);
    DesignResult best;
    best.point = {8, c.ds, c.fd};
    const auto edges = edgesReached(g, best);
    ASSERT_EQ(edges.size(), c.edges.size());
    for (std::size_t k = 0; k < edges.size(); ++k) {
      EXPECT_EQ(edges[k].kind, c.edges[k].first);
      EXPECT_EQ(edges[k].upper, c.edges[k].second);
    }
  }
}

TEST(NearBestTest, BestDesignsInOrderWithoutWarnings) {
  GridOutcome o;
  const float totals[] = {-3, -1, -2, -1, -0.5f, -4};
  for (float t : totals) {
    o.cells.push_back({0, 0, t, 0, DesignFault::kNone, false});
  }
  o.cells[4].warned = true;  // the best total, but warned
  EXPECT_EQ(bestIndices(o, 4), (std::vector<std::int64_t>{1, 3, 2, 0}));
  EXPECT_EQ(bestIndices(o, 10).size(), 5u);
}

}  // namespace
}  // namespace ringfocus::study
