#include "design/geometry/design_solution.h"

#include <gtest/gtest.h>

#include <cmath>

#include "known_designs.h"

namespace ringfocus {
namespace {

using namespace ringfocus::testing;

TEST(SolveGeometryTest, DimensionsOfKnownDesigns) {
  for (const DesignCase& c : kDesigns) {
    SCOPED_TRACE(c.name);
    DesignState state;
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
  DesignState noBracket;
  EXPECT_FALSE(solveInputs(noBracket, {0.5f, 50, 3, 0.05f}));
  EXPECT_EQ(noBracket.axisOffset, 9.0f);
  // A bracket across the pole at Ds/2 that false position cannot close.
  DesignState noConvergence;
  EXPECT_FALSE(solveInputs(noConvergence, {8, 20, 3, 0.05f}));
  EXPECT_EQ(noConvergence.axisOffset, 0.0f);
}

TEST(SolveGeometryTest, NotANumberFlowsThrough) {
  DesignState state;
  EXPECT_FALSE(solveInputs(state, {8, std::nanf(""), 3, 0.6f}));
  EXPECT_TRUE(std::isnan(state.mainDepth));
}

TEST(ApplyFeedAnswerTest, ZeroKeepsTheFeedHalfAngle) {
  DesignState state;
  solveInputs(state, {8, 20, 3, 0.6f});
  const float halfAngle = state.rayParams.at(RayTraceParams::kFeedHalfAngle);
  applyFeedAnswer(state, 0);
  EXPECT_EQ(state.effectiveFD, 0.0f);
  EXPECT_EQ(state.rayParams.at(RayTraceParams::kFeedHalfAngle), halfAngle);
}

}  // namespace
}  // namespace ringfocus
