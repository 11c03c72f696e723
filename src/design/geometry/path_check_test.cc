#include "design/geometry/path_check.h"

#include <gtest/gtest.h>

#include <cmath>

#include "design/geometry/design_solution.h"

namespace ringfocus {
namespace {

SolvedGeometry solved(float F, float D, float Ds, float answer) {
  SolvedGeometry state;
  solveInputs(state, {F, D, Ds, answer});
  return state;
}

struct SoundCase {
  const char* name;
  float F, D, Ds, answer;
};

// With the rim below the focal plane, the path from the feed to the focal
// plane is 2a (ellipse, focus to focus) plus 2F (paraboloid, focus to the
// plane through it) for every ray, and each ray leaves parallel to the
// axis; the single-precision dimensions leave a spread near 1e-6 of the
// size and exit angles near 1e-6 rad.
TEST(PathCheckTest, SoundDesignsHaveOnePathLengthAndParallelRays) {
  const SoundCase cases[] = {{"typical", 8, 20, 3, 0.6f},
                             {"subtended angle 60", 10, 40, 4, -60},
                             {"millimetres", 1200, 3000, 450, 0.6f}};
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SolvedGeometry s = solved(c.F, c.D, c.Ds, c.answer);
    const PathCheck check = checkPathLengths(s);
    ASSERT_TRUE(check.complete);
    EXPECT_EQ(check.rays, 201);
    EXPECT_LT(check.spread(), 2e-5 * c.D);
    EXPECT_NEAR(check.shortestPath, s.ellipse2a + 2 * c.F, 1e-4 * c.D);
    EXPECT_LT(check.largestExitAngle, 1e-4);
    EXPECT_NEAR(check.innermostRadius, c.Ds / 2, 1e-4 * c.D);
    EXPECT_NEAR(check.outermostRadius, c.D / 2, 1e-4 * c.D);
  }
}

// With the outer rim above the focal plane (F = 4, D = 20), the path to the
// plane grows by twice the height of each main reflector point above it:
// the outer rim, (D/2 - d)^2/(4F) - F above the plane.
TEST(PathCheckTest, RimAboveTheFocalPlaneSpreadsThePath) {
  const SolvedGeometry s = solved(4, 20, 3, 0.6f);
  const PathCheck check = checkPathLengths(s);
  ASSERT_TRUE(check.complete);
  const double x = 10.0 - s.axisOffset;
  const double rimHeight = x * x / 16 - 4;
  EXPECT_GT(check.spread(), rimHeight);
}

TEST(PathCheckTest, ValuesThatAreNotNumbersLeaveTheCheckIncomplete) {
  SolvedGeometry s = solved(8, 20, 3, 0.6f);
  s.eccentricity = std::nanf("");
  EXPECT_FALSE(checkPathLengths(s, 11).complete);
}

}  // namespace
}  // namespace ringfocus
