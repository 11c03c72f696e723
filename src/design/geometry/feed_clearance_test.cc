#include "design/geometry/feed_clearance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace ringfocus {
namespace {

// Figures of an independent double-precision computation of the 20 m dish
// with F 8: where the rays from the subreflector cross the axis relative to
// the feed, and how near the axis they pass the feed's height. Each design
// with a hazard sits beside one without it.
struct ClearanceCase {
  double subDiameter, fd;
  FeedHazard withoutAperture;
  double aperture;  // horn aperture radius
  FeedHazard withAperture;
};

const ClearanceCase kCases[] = {
    // Rays cross 5.7 cm below the feed; at f/D 0.45 they clear it.
    {5.0, 0.425, FeedHazard::kRaysThroughFeed, 0.045,
     FeedHazard::kRaysThroughFeed},
    {5.0, 0.45, FeedHazard::kNone, 0.045, FeedHazard::kNone},
    // The focal ring's radius is 3.1 cm; the rays pass the feed within a
    // 4.5 cm horn radius, and at Ds 1.1 outside it.
    {1.0, 0.6, FeedHazard::kNone, 0.045, FeedHazard::kRaysNearFeed},
    {1.1, 0.6, FeedHazard::kNone, 0.045, FeedHazard::kNone},
    // Half-angle 2 atan(1 / 0.9) = 96.03 degrees: the feed is in the cup,
    // and that is said before the rays through it; at f/D 0.275 (84.5
    // degrees) only the rays are.
    {3.0, 0.225, FeedHazard::kInsideSubreflector, 1.0,
     FeedHazard::kInsideSubreflector},
    {3.0, 0.275, FeedHazard::kRaysThroughFeed, 1.0,
     FeedHazard::kRaysThroughFeed},
};

TEST(FeedClearanceTest, EachHazardBesideItsNeighbour) {
  for (const ClearanceCase& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << "Ds " << c.subDiameter << " f/D " << c.fd);
    const auto design =
        solveExactDesign({8.0, 20.0, c.subDiameter, feedHalfAngleOfFD(c.fd)});
    ASSERT_TRUE(design);
    const FeedClearance clearance = feedClearance(*design);
    EXPECT_EQ(feedHazard(clearance, std::nullopt), c.withoutAperture);
    EXPECT_EQ(feedHazard(clearance, c.aperture), c.withAperture);
  }
}

TEST(FeedClearanceTest, FiguresOfTheIndependentComputation) {
  const auto through = solveExactDesign({8, 20, 5.0, feedHalfAngleOfFD(0.425)});
  ASSERT_TRUE(through);
  EXPECT_NEAR(feedClearance(*through).lowestCrossing, -0.057, 0.0005);

  const auto near = solveExactDesign({8, 20, 1.0, feedHalfAngleOfFD(0.6)});
  ASSERT_TRUE(near);
  EXPECT_NEAR(near->axisOffset, 0.031, 0.0005);
  const FeedClearance c = feedClearance(*near);
  EXPECT_GT(c.lowestCrossing, 0);
  EXPECT_LT(c.passRadius, 0.045);
  EXPECT_GT(c.passRadius, near->axisOffset);  // beyond the focal ring

  const auto inside = solveExactDesign({8, 20, 3.0, feedHalfAngleOfFD(0.225)});
  ASSERT_TRUE(inside);
  EXPECT_NEAR(feedClearance(*inside).feedHalfAngle, 2 * std::atan(1 / 0.9),
              1e-12);
}

// A horn's aperture in front of its phase centre is where the rays must
// clear it: rays that cross the axis between the phase centre and the
// aperture pass through the horn, and the rays near the axis are judged at
// the aperture's height.
TEST(FeedClearanceTest, AHornIsJudgedAtItsAperturePlane) {
  const auto g = solveExactDesign({8, 20, 1.0, feedHalfAngleOfFD(0.6)});
  ASSERT_TRUE(g);
  const FeedClearance atCentre = feedClearance(*g);
  const double margin = atCentre.lowestCrossing;
  ASSERT_GT(margin, 0);
  const FeedClearance shortHorn = feedClearance(*g, 201, 0.5 * margin);
  const FeedClearance longHorn = feedClearance(*g, 201, 1.5 * margin);
  EXPECT_NEAR(shortHorn.lowestCrossing, 0.5 * margin, 1e-12);
  EXPECT_EQ(feedHazard(shortHorn, std::nullopt), FeedHazard::kNone);
  EXPECT_EQ(feedHazard(longHorn, std::nullopt), FeedHazard::kRaysThroughFeed);
  // Nearer the crossing the rays pass nearer the axis.
  EXPECT_LT(shortHorn.passRadius, atCentre.passRadius);
}

// The dialog's single-precision design is judged on the exact geometry of
// its inputs; one that cannot be solved exactly, or whose inputs are not
// finite, is not judged.
TEST(FeedClearanceTest, SinglePrecisionDesignsJudgedOnTheirInputs) {
  SolvedGeometry s;
  s.focalLength = 8;
  s.mainDiameter = 20;
  s.subDiameter = 5;
  s.effectiveFD = 0.425f;
  EXPECT_EQ(feedHazardOf(s), FeedHazard::kRaysThroughFeed);
  s.effectiveFD = 0.45f;
  EXPECT_EQ(feedHazardOf(s), FeedHazard::kNone);
  s.subDiameter = 25;  // larger than the dish: no design
  EXPECT_FALSE(feedClearanceOf(s));
  s.subDiameter = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(feedClearanceOf(s));
}

// The horn estimated from a beamwidth radiates that beamwidth: the far
// field of its Gaussian aperture field exp(-(rho / w)^2), w = 0.644 a,
// integrated with J0, is down by the level at the half-angle. Narrow beams,
// where the Gaussian beam's paraxial angle and sin(theta) agree.
TEST(FeedClearanceTest, EstimatedHornRadiatesItsBeamwidth) {
  const double wavelength = 0.03;
  const double k = 2 * std::numbers::pi / wavelength;
  for (const auto& [halfAngleDeg, levelDb] :
       {std::pair{3.0, 10.0}, std::pair{2.0, 3.0}, std::pair{4.0, 20.0}}) {
    SCOPED_TRACE(halfAngleDeg);
    const double theta = halfAngleDeg * std::numbers::pi / 180;
    const auto a = hornRadiusOfBeam(theta, levelDb, wavelength);
    ASSERT_TRUE(a);
    const double w = 0.644 * *a;
    auto field = [&](double t) {  // Simpson over 0 .. 6 w
      const int n = 4000;
      const double h = 6 * w / n;
      double sum = 0;
      for (int i = 0; i <= n; ++i) {
        const double rho = i * h;
        const double f = std::exp(-rho * rho / (w * w)) *
                         std::cyl_bessel_j(0.0, k * rho * std::sin(t)) * rho;
        sum += f * (i == 0 || i == n ? 1 : i % 2 == 1 ? 4 : 2);
      }
      return sum * h / 3;
    };
    EXPECT_NEAR(-20 * std::log10(field(theta) / field(0)), levelDb,
                0.005 * levelDb);
  }
  EXPECT_FALSE(hornRadiusOfBeam(0.5, 0, 0.03));
  EXPECT_FALSE(hornRadiusOfBeam(0, 10, 0.03));
  EXPECT_FALSE(hornRadiusOfWidth(1, 0));
}

}  // namespace
}  // namespace ringfocus
