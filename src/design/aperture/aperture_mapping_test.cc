#include "design/aperture/aperture_mapping.h"

#include <gtest/gtest.h>

#include <cmath>

#include "design/aperture/ray_mapping.h"
#include "design/geometry/design_solution.h"

namespace ringfocus {
namespace {

// A design solved and mapped.
class ApertureMapTest : public ::testing::Test {
 protected:
  void design(float F, float D, float Ds, float fdAnswer) {
    state.focalLength = F;
    state.mainDiameter = D;
    state.subDiameter = Ds;
    applyFeedAnswer(state, fdAnswer);
    solveGeometry(state);
    mapApertureGrid(state);
  }
  // The traced ray of feed angle index i (0 to 200), as (radius, angle).
  float tracedRadius(int i) const { return state.apertureMap.x[i]; }
  float tracedAngle(int i) const { return state.apertureMap.y[i]; }

  DesignState state;
};

struct MappedDesign {
  float F, D, Ds;
  float answer;
  float halfAngleDeg;
};

// Rays at 0 and at the feed half-angle reach the inner edge (Ds/2) and the
// rim (D/2); the radius grows with the angle, so the sort keeps the order.
TEST_F(ApertureMapTest, EdgeRaysReachInnerEdgeAndRim) {
  const MappedDesign designs[] = {{8, 20, 3, 0.6f, 45.24f},
                                  {10, 40, 4, -60.0f, 30.0f}};
  for (const MappedDesign& d : designs) {
    SCOPED_TRACE(d.answer);
    design(d.F, d.D, d.Ds, d.answer);
    EXPECT_NEAR(state.feedHalfAngle / kDegree, d.halfAngleDeg, 0.005f);
    EXPECT_EQ(state.apertureMap.n, kApertureSamples);
    EXPECT_EQ(tracedAngle(0), 0.0f);
    EXPECT_NEAR(tracedRadius(0), d.Ds / 2, 0.005f);
    EXPECT_FLOAT_EQ(tracedAngle(200), state.feedHalfAngle);
    EXPECT_NEAR(tracedRadius(200), d.D / 2, 0.005f);
    for (int i = 1; i < kApertureSamples; ++i) {
      ASSERT_GT(tracedRadius(i), tracedRadius(i - 1)) << i;
      ASSERT_GT(tracedAngle(i), tracedAngle(i - 1)) << i;
    }
    // The last ray lands on D/2 up to rounding of the solved geometry.
    EXPECT_NEAR(state.apertureFeedAngle[200], state.feedHalfAngle, 5e-5f);
  }
}

TEST_F(ApertureMapTest, TypicalDesignFigures) {
  design(8, 20, 3, 0.6f);
  EXPECT_NEAR(tracedAngle(100) / kDegree, 22.62f, 0.005f);
  EXPECT_NEAR(tracedRadius(100), 5.65f, 0.005f);
  for (int i = 0; i < kApertureSamples; ++i) {
    EXPECT_FLOAT_EQ(state.apertureRadius[i], i * 20.0f / 400.0f);
  }
  EXPECT_EQ(state.apertureRadius[200], 10.0f);
  // Extrapolated 1.5 units below the innermost ray: sensitive to rounding.
  EXPECT_NEAR(state.apertureFeedAngle[0], -0.1547f, 5e-5f);
  int peak = 0;
  for (int i = 0; i < kApertureSamples; ++i) {
    if (state.apertureRadius[i] < 1.5f) {
      EXPECT_EQ(state.spreadFactor[i], 0.0f) << state.apertureRadius[i];
    } else {
      EXPECT_GT(state.spreadFactor[i], 0.0f) << state.apertureRadius[i];
    }
    if (state.spreadFactor[i] > state.spreadFactor[peak]) peak = i;
  }
  EXPECT_EQ(state.spreadFactor[peak], 1.0f);
  EXPECT_NEAR(state.apertureRadius[peak], 7.0f, 0.5f);
}

// The ray-tube factor conserves power: g^2 r dr over the illuminated
// annulus equals sin(theta) dtheta over the feed's cone, 1 - cos(thetaE).
TEST_F(ApertureMapTest, RayTubeFactorConservesPower) {
  design(8, 20, 3, 0.6f);
  const int steps = 4000;
  const double from = tracedRadius(0);
  const double to = tracedRadius(200);
  const double h = (to - from) / steps;
  double sum = 0;
  for (int i = 0; i <= steps; ++i) {
    float r = static_cast<float>(from + i * h);
    float theta = 0;
    float g = 0;
    DAGRAD(state.apertureMap, kLookUpRadius, 0, 0, 0, 0, 0, 0, r, theta, g);
    double f = double{g} * g * r;
    sum += f * (i == 0 || i == steps ? 1 : (i % 2 ? 4 : 2));
  }
  EXPECT_NEAR(sum * h / 3, 1 - std::cos(double{state.feedHalfAngle}), 1e-4);
}

// A hand-made mapping theta = 0.1 + 0.01 r: positive at r = 0, where the
// factor would divide by zero.
TEST(DagradTest, LookUpOnAStraightMapping) {
  SplineTable map;
  map.n = 2;
  map.x[0] = 0;
  map.x[1] = 10;
  map.y[0] = 0.1f;
  map.y[1] = 0.2f;
  map.b[0] = map.b[1] = 0.01f;
  float theta = -1;
  float g = -1;
  DAGRAD(map, kLookUpRadius, 0, 0, 0, 0, 0, 0, 4.0f, theta, g);
  EXPECT_FLOAT_EQ(theta, 0.14f);
  EXPECT_FLOAT_EQ(g, std::sqrt(0.01f * std::sin(0.14f) / 4.0f));
  DAGRAD(map, kLookUpRadius, 0, 0, 0, 0, 0, 0, 0.0f, theta, g);
  EXPECT_FLOAT_EQ(theta, 0.1f);
  EXPECT_EQ(g, 0.0f);
  DAGRAD(map, kLookUpRadius, 0, 0, 0, 0, 0, 0, -20.0f, theta, g);
  EXPECT_EQ(g, 0.0f);  // negative angle: in the shadow
  theta = g = 7;
  DAGRAD(map, 3, 0, 0, 0, 0, 0, 0, 4.0f, theta, g);
  EXPECT_EQ(theta, 7.0f);
  EXPECT_EQ(g, 7.0f);
  EXPECT_EQ(map.n, 2);
}

}  // namespace
}  // namespace ringfocus
