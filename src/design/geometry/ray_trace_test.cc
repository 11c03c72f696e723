#include "design/geometry/ray_trace.h"

#include <gtest/gtest.h>

#include <cmath>

#include "reference_geometry.h"

namespace ringfocus {
namespace {

RayTraceParams design(float d, float D, float Ds, float F, float fd) {
  RayTraceParams p;
  p.at(RayTraceParams::kTrialOffset) = d;
  p.at(RayTraceParams::kMainDiameter) = D;
  p.at(RayTraceParams::kSubDiameter) = Ds;
  p.at(RayTraceParams::kFocalLength) = F;
  p.at(RayTraceParams::kFeedHalfAngle) = 2 * std::atan(1 / (4 * fd));
  return p;
}

// F = 8, D = 20, Ds = 3, effective f/D 0.6 (feed half-angle 45.24 degrees).
RayTraceParams typical(float d) { return design(d, 20, 3, 8, 0.6f); }

TEST(RayTraceTest, Distance) {
  EXPECT_EQ(pointDistance({1, -2}, {4, 2}), 5.0f);
  EXPECT_EQ(pointDistance({1, -2}, {1, -2}), 0.0f);
}

TEST(RayTraceTest, TypicalDesignValuesAndRoot) {
  EXPECT_NEAR(pathLengthDifference(typical(0)), 3.025, 0.0005);
  EXPECT_NEAR(pathLengthDifference(typical(0.6f)), -6.47, 0.005);
  // The zero lies at 0.2717 to the digits given.
  EXPECT_GT(pathLengthDifference(typical(0.27165f)), 0);
  EXPECT_LT(pathLengthDifference(typical(0.27175f)), 0);
}

TEST(RayTraceTest, NotFiniteAtThePolesOrWithoutFeedAngle) {
  EXPECT_FALSE(std::isfinite(pathLengthDifference(typical(1.5f))));  // d = Ds/2
  EXPECT_FALSE(std::isfinite(pathLengthDifference(typical(10))));    // d = D/2
  RayTraceParams noAngle = typical(0.3f);
  noAngle.at(RayTraceParams::kFeedHalfAngle) = 0;
  EXPECT_TRUE(std::isnan(pathLengthDifference(noAngle)));
}

// The path difference equals the ellipse condition (|feed, rim| + |rim, O|)
// - (|feed, vertex| + |vertex, O|) whenever both main reflector points lie
// on the parabola, above or below the focal plane: distance to the focus
// plus height up to the focal plane is 2F along the whole parabola.
double ellipseCondition(const RayTraceParams& p) {
  return testing::ReferenceGeometry(p.at(1), p.at(2), p.at(3), p.at(4), p.at(5))
      .ellipseCondition();
}

struct ConditionCase {
  const char* name;
  RayTraceParams params;
};

TEST(RayTraceTest, EqualsTheEllipseConditionOnEitherSideOfTheFocalPlane) {
  const ConditionCase cases[] = {
      {"typical, d = 0.1", typical(0.1f)},
      {"typical, d = 0.6", typical(0.6f)},
      {"feed above focal plane", design(0.6479f, 16, 4, 6, 0.35f)},
      {"rim above focal plane", design(0.2f, 20, 3, 4, 0.6f)},
      {"rim above focal plane, near root", design(0.3147f, 20, 3, 4, 0.6f)},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Six legs of length up to about 10, each rounded to single precision.
    EXPECT_NEAR(pathLengthDifference(c.params), ellipseCondition(c.params),
                1e-5);
  }
}

}  // namespace
}  // namespace ringfocus
