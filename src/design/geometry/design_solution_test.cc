#include "design/geometry/design_solution.h"

#include <gtest/gtest.h>

#include <cmath>

#include "design/geometry/ray_trace_params.h"
#include "known_designs.h"

namespace ringfocus {
namespace {

using namespace ringfocus::testing;

TEST(SolveGeometryTest, DimensionsOfKnownDesigns) {
  for (const DesignCase& c : kDesigns) {
    SCOPED_TRACE(c.name);
    SolvedGeometry state;
    EXPECT_TRUE(solveInputs(state, c.inputs));
    for (const Expected& e : c.expected) {
      SCOPED_TRACE(e.dimension->label);
      expectDigits(e.dimension->value(state), e.digits);
    }
    if (c.angle != nullptr) expectDigits(kAngle.value(state), c.angle);
  }
}

TEST(SolveGeometryTest, FailuresCarryTheRootFindersStandInValue) {
  // No sign change up to 2 Ds: 1.5 times the upper end.
  SolvedGeometry noBracket;
  EXPECT_FALSE(solveInputs(noBracket, {0.5f, 50, 3, 0.05f}));
  EXPECT_EQ(noBracket.axisOffset, 9.0f);
  // A bracket up to the pole at D/2, where the residual changes sign
  // without a root: false position cannot close it, nor can bisection.
  SolvedGeometry noConvergence;
  EXPECT_FALSE(solveInputs(noConvergence, {0.5f, 20, 5, 0.05f}));
  EXPECT_EQ(noConvergence.axisOffset, 0.0f);
  // Where false position runs out of steps short of a root, the root in
  // double precision (the residual's sign change at d = 0.614548).
  SolvedGeometry stalled;
  EXPECT_TRUE(solveInputs(stalled, {8, 20, 3, 0.05f}));
  EXPECT_NEAR(stalled.axisOffset, 0.614548f, 0.5e-6f);
}

// F 6, D 16, f/D 0.4: the float search runs out of steps from Ds 5.4 to
// 6.0 (in metres; in millimetres also at 6.2) although the path-length
// residual has one clean root, d = 1.18122 at Ds 5.6; its neighbours 5.2
// (d 1.0302) and 6.2 (d 1.4237) converge.
TEST(SolveGeometryTest, SolvesTheBandWhereTheFloatSearchStalls) {
  struct Band {
    float Ds;
    float d;
    float tolerance;  // the printed digits
  };
  const Band kBand[] = {
      {5.2f, 1.0302f, 0.5e-4f}, {5.4f, NAN, 0}, {5.6f, 1.18122f, 0.5e-5f},
      {5.8f, NAN, 0},           {6.0f, NAN, 0}, {6.2f, 1.4237f, 0.5e-4f}};
  for (float scale : {1.0f, 1000.0f, 1.0f / 0.0254f}) {
    for (const Band& b : kBand) {
      SCOPED_TRACE(::testing::Message() << "Ds " << b.Ds << " scale " << scale);
      SolvedGeometry state;
      ASSERT_TRUE(
          solveInputs(state, {6 * scale, 16 * scale, b.Ds * scale, 0.4f}));
      const float d = state.axisOffset / scale;
      EXPECT_GT(d, 0.0f);
      EXPECT_LT(d, b.Ds);
      if (!std::isnan(b.d)) {
        EXPECT_NEAR(d, b.d, b.tolerance + 3e-5f * b.Ds);
      }
    }
  }
}

TEST(SolveGeometryTest, NotANumberFlowsThrough) {
  SolvedGeometry state;
  EXPECT_FALSE(solveInputs(state, {8, std::nanf(""), 3, 0.6f}));
  EXPECT_TRUE(std::isnan(state.mainDepth));
}

TEST(ApplyFeedAnswerTest, ZeroKeepsTheFeedHalfAngle) {
  SolvedGeometry state;
  solveInputs(state, {8, 20, 3, 0.6f});
  const float halfAngle = state.rayParams.at(RayTraceParams::kFeedHalfAngle);
  applyFeedAnswer(state, 0);
  EXPECT_EQ(state.effectiveFD, 0.0f);
  EXPECT_EQ(state.rayParams.at(RayTraceParams::kFeedHalfAngle), halfAngle);
}

}  // namespace
}  // namespace ringfocus
