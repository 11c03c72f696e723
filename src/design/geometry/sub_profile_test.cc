#include "design/geometry/sub_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "design/geometry/design_solution.h"
#include "design/profile/spline.h"
#include "design/profile/spline_table.h"

namespace ringfocus {
namespace {

struct Design {
  const char* name;
  float F, D, Ds, answer;  // answer to the f/D question
};

// Test names and failure messages show the design by name, not its bytes.
void PrintTo(const Design& design, std::ostream* out) { *out << design.name; }

SolvedGeometry solved(const Design& design) {
  SolvedGeometry state;
  EXPECT_TRUE(
      solveInputs(state, {design.F, design.D, design.Ds, design.answer}));
  return state;
}

constexpr Design kTypical = {"typical", 8, 20, 3, 0.6f};

TEST(SubProfileTest, TypicalDesignPoints) {
  const SolvedGeometry s = solved(kTypical);
  const SplineTable& p = s.subProfile;
  ASSERT_EQ(p.n, kProfileKnots);
  EXPECT_EQ(p.x[0], 0.0f);
  EXPECT_NEAR(p.y[0], 9.712, 0.0005);
  EXPECT_NEAR(s.subTopHeight, p.y[0], 1e-5);  // two routes, one rounding
  EXPECT_NEAR(p.x[200], 1.5000, 0.00005);     // point 201, the rim
  EXPECT_NEAR(p.y[200], 8.871, 0.0005);
  EXPECT_NEAR(p.x[232], 1.643, 0.0005);
  EXPECT_NEAR(p.y[232], 8.645, 0.0005);
}

// Distance of a point of the design half-plane (signed radius, height above
// the main-vertex plane) to the two foci of the subreflector's ellipse: the
// feed on the axis and the focal ring point on the far side of the axis.
double focalSum(const SolvedGeometry& state, double radius, double height) {
  const double toFeed = std::hypot(radius, height - state.mainVertexToFeed);
  const double toRing =
      std::hypot(radius + state.axisOffset, height - state.innerEdgeDepth);
  return toFeed + toRing;
}

class SubProfileDesignTest : public ::testing::TestWithParam<Design> {};

TEST_P(SubProfileDesignTest, EveryPointLiesOnTheEllipseOfTheDesign) {
  const SolvedGeometry s = solved(GetParam());
  const SplineTable& p = s.subProfile;
  // Foci and points come from separately rounded single-precision routes
  // over lengths up to about 10: a few units in the last place of 10.
  constexpr double kRounding = 1e-5;
  for (int i = 0; i < kProfileKnots; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_NEAR(focalSum(s, p.x[i], p.y[i]), s.ellipse2a, kRounding);
    if (i > 0) {
      EXPECT_GT(p.x[i], p.x[i - 1]);
    }
  }
  // The fitted curve between the knots stays on the ellipse too.
  for (int i = 0; i + 1 < kProfileKnots; i += 7) {
    SCOPED_TRACE(i + 1);
    const float u = 0.5f * (p.x[i] + p.x[i + 1]);
    const float height = evaluateSpline(p, u).value;
    EXPECT_NEAR(focalSum(s, u, height), s.ellipse2a, kRounding);
  }
  // Point 201 is the subreflector rim; the axis offset is solved to 1e-5.
  EXPECT_NEAR(p.x[kRimProfilePoint - 1], s.subDiameter / 2, 5e-5);
  EXPECT_NEAR(s.subTopHeight, s.mainVertexToFeed + s.feedToSubVertex,
              kRounding);
}

INSTANTIATE_TEST_SUITE_P(
    Designs, SubProfileDesignTest,
    ::testing::Values(kTypical, Design{"angle60", 10, 40, 4, -60},
                      Design{"feedAbove", 6, 16, 4, 0.35f},
                      Design{"feedJustAbove", 8, 20, 3, 0.43f},
                      Design{"rimAbove", 4, 20, 3, 0.6f}),
    [](const ::testing::TestParamInfo<Design>& design) {
      return std::string(design.param.name);
    });

TEST(SubProfileTest, TopHeightIsNeverBelowTheFeed) {
  // A curve wholly below the feed (negative polar distances) leaves the
  // running maximum at its start, 0.
  SolvedGeometry s = solved(kTypical);
  s.polarScale = -s.polarScale;
  buildSubProfile(s);
  EXPECT_LT(s.subProfile.y[0], s.mainVertexToFeed);
  EXPECT_EQ(s.subTopHeight, s.mainVertexToFeed);
}

}  // namespace
}  // namespace ringfocus
