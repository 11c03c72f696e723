#include "design/geometry/profile_accuracy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "design/geometry/design_solution.h"
#include "design/geometry/sub_profile.h"

namespace ringfocus {
namespace {

SolvedGeometry solved(DesignInputs inputs) {
  SolvedGeometry s;
  solveInputs(s, inputs);
  return s;
}

// Each knot lies on the ellipse by its foci: the distances to the feed and
// to the far focus add up to the major axis, 2c / e. Independent of the
// polar form the profile is built from.
TEST(ProfileAccuracyTest, ASoundProfileFollowsTheEllipseToFloatPrecision) {
  const SolvedGeometry s = solved({8, 20, 3, 0.6f});
  const double e = s.eccentricity, c2 = s.ellipse2c, alpha = s.axisTilt;
  const double feedHeight = s.innerEdgeDepth - std::cos(alpha) * c2;
  double worstFoci = 0;
  for (int i = 0; i < kRimProfilePoint; ++i) {
    // The feed at radius 0; the far focus at 2c along the tilted axis,
    // towards the ring (negative profile radii in this frame).
    const double x = s.subProfile.x[i], y = s.subProfile.y[i] - feedHeight;
    const double toFeed = std::hypot(x, y);
    const double toFar =
        std::hypot(x + c2 * std::sin(alpha), y - c2 * std::cos(alpha));
    worstFoci = std::max(worstFoci, std::fabs(toFeed + toFar - c2 / e));
  }
  const ProfileAccuracy a = profileAccuracy(s);
  EXPECT_FALSE(a.fold);
  // Single-precision knots of a profile a few units across: errors of a
  // few parts in 10^7 of it, and the spline's no more than ten times that.
  EXPECT_LT(worstFoci, 2e-5);
  EXPECT_LT(a.knotError, 1e-5);
  EXPECT_GT(a.knotError, 0);
  EXPECT_LT(a.splineError, 1e-4);
}

TEST(ProfileAccuracyTest, AFoldedProfileSaysWhereItTurnsBack) {
  const SolvedGeometry s = solved({8, 20, 3, 0.1f});
  const ProfileAccuracy a = profileAccuracy(s);
  ASSERT_TRUE(a.fold);
  EXPECT_TRUE(a.fold->insideRim);
  const int k = a.fold->knot - 1;  // 0-based index of the first knot back
  EXPECT_LT(s.subProfile.x[k], s.subProfile.x[k - 1]);
  for (int i = 1; i < k; ++i)
    EXPECT_GT(s.subProfile.x[i], s.subProfile.x[i - 1]);
  EXPECT_FLOAT_EQ(a.fold->radius, s.subProfile.x[k - 1]);
  // 400 steps span twice the feed half-angle.
  EXPECT_NEAR(a.fold->feedAngleDeg,
              (k - 1) * 2 * s.feedHalfAngle / 400 * 180 / M_PI, 1e-4);
}

}  // namespace
}  // namespace ringfocus
