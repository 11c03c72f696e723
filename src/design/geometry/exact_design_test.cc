#include "design/geometry/exact_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace ringfocus {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

ExactInputs typicalInputs() { return {8.0, 20.0, 3.0, feedHalfAngleOfFD(0.6)}; }

TEST(ExactDesignTest, TypicalDesignHasTheReportedDimensions) {
  const auto g = solveExactDesign(typicalInputs());
  ASSERT_TRUE(g);
  // The dialog's report of this design, to its printed digits.
  EXPECT_NEAR(g->axisOffset, 0.27170, 0.5e-4);
  EXPECT_NEAR(g->feedHeight, 7.3840, 0.5e-3);
  EXPECT_NEAR(g->subVertexHeight - g->feedHeight, 2.3280, 0.5e-3);
  EXPECT_NEAR(g->mainDepth, 2.910, 0.5e-3);
  // The report rounds a single-precision tilt whose cancellation in
  // feedToSubVertex - B costs it about 0.002 degrees.
  EXPECT_NEAR(g->axisTilt / kDegree, 25.51, 0.01);
  EXPECT_NEAR(g->feedToRing, 0.6307, 0.5e-4);
  EXPECT_NEAR(g->eccentricity, 0.1535, 0.5e-4);
}

TEST(ExactDesignTest, SecondReferenceDesignBySubtendedAngle) {
  const auto g = solveExactDesign({10.0, 40.0, 4.0, 30.0 * kDegree});
  ASSERT_TRUE(g);
  EXPECT_NEAR(g->axisOffset, 0.2464, 0.5e-4);
  EXPECT_NEAR(g->feedHeight, 6.487, 0.5e-3);
  EXPECT_NEAR(g->mainDepth, 9.678, 0.5e-3);
  EXPECT_NEAR(g->axisTilt / kDegree, 4.10, 0.005);
  EXPECT_NEAR(g->eccentricity, 0.5515, 0.5e-4);
}

// The band where the single-precision search stops short: the residual has
// one clean root at Ds 5.6, d = 1.18122.
TEST(ExactDesignTest, SolvesTheBandTheFloatSearchMisses) {
  const double theta = feedHalfAngleOfFD(0.4);
  for (double Ds : {5.2, 5.4, 5.6, 5.8, 6.0, 6.2}) {
    const auto d = solveExactAxisOffset({6.0, 16.0, Ds, theta});
    ASSERT_TRUE(d) << "Ds " << Ds;
    EXPECT_LT(std::abs(pathResidual({6.0, 16.0, Ds, theta}, *d)), 1e-9 * 16);
  }
  EXPECT_NEAR(*solveExactAxisOffset({6.0, 16.0, 5.6, theta}), 1.18122, 0.5e-5);
  EXPECT_NEAR(*solveExactAxisOffset({6.0, 16.0, 5.2, theta}), 1.0302, 0.5e-4);
  EXPECT_NEAR(*solveExactAxisOffset({6.0, 16.0, 6.2, theta}), 1.4237, 0.5e-4);
}

TEST(ExactDesignTest, UnitScalingScalesTheOffset) {
  const double theta = feedHalfAngleOfFD(0.4);
  const double metres = *solveExactAxisOffset({6.0, 16.0, 5.6, theta});
  const double millimetres =
      *solveExactAxisOffset({6000.0, 16000.0, 5600.0, theta});
  EXPECT_NEAR(millimetres / 1000.0, metres, 1e-11 * 5.6);
}

TEST(ExactDesignTest, RaysMapInnerEdgeToOuterRimWithEqualPaths) {
  const ExactDesign g = *solveExactDesign(typicalInputs());
  const double theta0 = g.inputs.feedHalfAngle;
  EXPECT_NEAR(apertureRadiusOf(g, 0.0), 1.5, 1e-9);
  EXPECT_NEAR(apertureRadiusOf(g, theta0), 10.0, 1e-9);
  EXPECT_NEAR(subreflectorAt(g, theta0).point.rho, 1.5, 1e-9);
  EXPECT_NEAR(subreflectorAt(g, theta0).point.z, g.subRimHeight, 1e-9);
  EXPECT_NEAR(subreflectorAt(g, 0.0).point.z, g.subVertexHeight, 1e-9);
  // Each path walked point by point, in 3-D terms of the meridian plane:
  // the main point lies on the far side of the axis (rho -> -rho).
  for (double theta = 0; theta <= theta0; theta += theta0 / 7) {
    const SubreflectorHit sub = subreflectorAt(g, theta);
    const MainHit main = mainHitOfFeedRay(g, theta);
    const double legToMain =
        std::hypot(sub.point.rho + main.point.rho, sub.point.z - main.point.z);
    const double legUp = g.focalPlaneHeight - main.point.z;
    EXPECT_NEAR(sub.pathFromFeed + legToMain + legUp, totalPathLength(g),
                1e-10 * 20)
        << theta;
    // Reflection at the subreflector: the normal bisects the incident and
    // reflected directions.
    const double inR = sub.point.rho / sub.pathFromFeed;
    const double inZ = (sub.point.z - g.feedHeight) / sub.pathFromFeed;
    const double outR = -(sub.point.rho + main.point.rho) / legToMain;
    const double outZ = (main.point.z - sub.point.z) / legToMain;
    const double dotIn = inR * sub.point.normalRho + inZ * sub.point.normalZ;
    const double reflR = inR - 2 * dotIn * sub.point.normalRho;
    const double reflZ = inZ - 2 * dotIn * sub.point.normalZ;
    EXPECT_NEAR(reflR, outR, 1e-9);
    EXPECT_NEAR(reflZ, outZ, 1e-9);
  }
}

TEST(ExactDesignTest, SubreflectorHeightIsTheInverseOfItsRadius) {
  const ExactDesign g = *solveExactDesign(typicalInputs());
  for (double theta : {0.1, 0.4, 0.7}) {
    const SubreflectorHit hit = subreflectorAt(g, theta);
    EXPECT_NEAR(subreflectorHeightAt(g, hit.point.rho), hit.point.z, 1e-12);
  }
}

}  // namespace
}  // namespace ringfocus

namespace ringfocus {
namespace {

// The closed-form slope of the ray map against central differences of the
// map itself, across the feed angles of designs from f/D 0.15 to 1.2.
TEST(ExactDesignTest, ApertureRaySlopeIsTheMapsDerivative) {
  const ExactInputs kDesigns[] = {{8.0, 20.0, 3.0, feedHalfAngleOfFD(0.6)},
                                  {8.0, 20.0, 1.0, feedHalfAngleOfFD(0.15)},
                                  {8.0, 20.0, 5.0, feedHalfAngleOfFD(1.2)},
                                  {6.0, 16.0, 5.6, feedHalfAngleOfFD(0.4)}};
  for (const ExactInputs& in : kDesigns) {
    const auto g = solveExactDesign(in);
    ASSERT_TRUE(g);
    for (double t : {0.0, 0.1, 0.5, 0.9, 1.0}) {
      const double theta = t * in.feedHalfAngle;
      SCOPED_TRACE(::testing::Message()
                   << "Ds " << in.subDiameter << " theta " << theta);
      const ApertureRay ray = apertureRayOf(*g, theta);
      EXPECT_NEAR(ray.rho, apertureRadiusOf(*g, theta),
                  1e-12 * in.mainDiameter);
      const double h = 1e-4;
      const double numeric =
          (apertureRadiusOf(*g, theta + h) - apertureRadiusOf(*g, theta - h)) /
          (2 * h);
      EXPECT_NEAR(ray.slope, numeric, 1e-6 * std::abs(numeric));
    }
    // The map runs from the inner edge to the rim.
    EXPECT_NEAR(apertureRayOf(*g, 0.0).rho, in.subDiameter / 2, 1e-9);
    EXPECT_NEAR(apertureRayOf(*g, in.feedHalfAngle).rho, in.mainDiameter / 2,
                1e-9);
  }
}

// The subreflector's implicit surface, which a three-dimensional trace
// intersects, holds every point of its curve by the feed angle, and its
// gradient is along that curve's normal there.
TEST(ExactDesignTest, SubreflectorResidualVanishesOnItsCurve) {
  const ExactDesign g = *solveExactDesign(typicalInputs());
  for (double t = 0.0; t <= g.inputs.feedHalfAngle * 1.2;
       t += g.inputs.feedHalfAngle / 16) {
    SCOPED_TRACE(t);
    const SubreflectorHit hit = subreflectorAt(g, t);
    const SurfaceResidual r =
        subreflectorResidual(g, hit.point.rho, hit.point.z);
    EXPECT_NEAR(r.value, 0.0, 1e-12 * g.ellipse2a);
    const double norm = std::hypot(r.dRho, r.dZ);
    // Parallel to the unit normal, whichever way each points.
    EXPECT_NEAR(
        std::abs(r.dRho * hit.point.normalRho + r.dZ * hit.point.normalZ) /
            norm,
        1.0, 1e-12);
  }
  // Inside the ellipse (between the feed and the vertex) it is negative.
  EXPECT_LT(
      subreflectorResidual(g, 0.0, 0.5 * (g.feedHeight + g.subVertexHeight))
          .value,
      0.0);
}

}  // namespace
}  // namespace ringfocus
