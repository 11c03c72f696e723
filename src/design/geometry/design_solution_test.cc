#include "design/geometry/design_solution.h"

#include <gtest/gtest.h>

#include <cmath>

#include "known_designs.h"

namespace ringfocus {
namespace {

using namespace ringfocus::testing;

DesignState designState(const Inputs& in) {
  DesignState state;
  state.focalLength = in.F;
  state.mainDiameter = in.D;
  state.subDiameter = in.Ds;
  applyFeedAnswer(state, in.answer);
  return state;
}

TEST(SolveGeometryTest, DimensionsOfKnownDesigns) {
  for (const DesignCase& c : kDesigns) {
    SCOPED_TRACE(c.name);
    DesignState state = designState(c.inputs);
    EXPECT_TRUE(solveGeometry(state));
    for (const Expected& e : c.expected) {
      SCOPED_TRACE(e.dimension->label);
      expectDigits(e.dimension->value(state), e.digits);
    }
    if (c.angle != nullptr) expectDigits(kAngle.value(state), c.angle);
  }
}

TEST(SolveGeometryTest, FailuresCarryTheRootFindersStandInValue) {
  // No sign change up to 2 Ds: 1.5 times the upper end.
  DesignState noBracket = designState({0.5f, 50, 3, 0.05f});
  EXPECT_FALSE(solveGeometry(noBracket));
  EXPECT_EQ(noBracket.axisOffset, 9.0f);
  // A bracket across the pole at Ds/2 that false position cannot close.
  DesignState noConvergence = designState({8, 20, 3, 0.05f});
  EXPECT_FALSE(solveGeometry(noConvergence));
  EXPECT_EQ(noConvergence.axisOffset, 0.0f);
}

TEST(SolveGeometryTest, NotANumberFlowsThrough) {
  DesignState state = designState({8, std::nanf(""), 3, 0.6f});
  EXPECT_FALSE(solveGeometry(state));
  EXPECT_TRUE(std::isnan(state.mainDepth));
}

TEST(ApplyFeedAnswerTest, ZeroKeepsTheFeedHalfAngle) {
  DesignState state = designState({8, 20, 3, 0.6f});
  const float halfAngle = state.rayParams.at(RayTraceParams::kFeedHalfAngle);
  applyFeedAnswer(state, 0);
  EXPECT_EQ(state.effectiveFD, 0.0f);
  EXPECT_EQ(state.rayParams.at(RayTraceParams::kFeedHalfAngle), halfAngle);
}

}  // namespace
}  // namespace ringfocus
