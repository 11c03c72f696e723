#include "cad/reflector_profiles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cad_reference.h"

namespace ringfocus {
namespace {

using testing::cadCases;
using testing::mainHeightClosedForm;

// Both arcs against the defining properties of their conics, not against
// the geometry they were built from: the main reflector's parabola in
// closed form, and the subreflector's ellipse through its foci (the feed on
// the axis and the focal ring point of the opposite half-plane), whose
// distances add up to 2a everywhere on it.
TEST(ReflectorProfilesTest, ArcsLieOnTheirConics) {
  for (const auto& c : cadCases()) {
    SCOPED_TRACE(c.name);
    const auto g = solveExactDesign(c.inputs);
    ASSERT_TRUE(g);
    const auto model = cadModel(*g, defaultThickness(*g));
    ASSERT_TRUE(model);
    const double D = c.inputs.mainDiameter;
    EXPECT_LE(model->fitError, 1e-6 * D);
    const double ringZ = g->focalPlaneHeight;
    for (int i = 0; i <= 64; ++i) {
      const double u = i / 64.0;
      const ProfilePoint m = pointOf(model->main.front, u);
      EXPECT_NEAR(m.z, mainHeightClosedForm(c.inputs, g->axisOffset, m.rho),
                  1e-12 * D);
      const ProfilePoint s = pointOf(model->sub.front, u);
      const double toFeed = std::hypot(s.rho, s.z - g->feedHeight);
      const double toRing = std::hypot(s.rho + g->axisOffset, s.z - ringZ);
      EXPECT_NEAR(toFeed + toRing, g->ellipse2a, 1e-12 * D);
    }
    // The ends: the main reflector from the inner edge in the main-vertex
    // plane to the rim at D/2, the subreflector from the axis to Ds/2.
    EXPECT_NEAR(model->main.front.poles[0].rho, c.inputs.subDiameter / 2,
                1e-15 * D);
    EXPECT_NEAR(model->main.front.poles[0].z, 0.0, 1e-13 * D);
    EXPECT_EQ(model->main.front.poles[2].rho, c.inputs.mainDiameter / 2);
    EXPECT_EQ(model->sub.front.poles[0].rho, 0.0);
    EXPECT_NEAR(model->sub.front.poles[2].rho, c.inputs.subDiameter / 2,
                1e-12 * D);
    EXPECT_EQ(model->main.backOffset, -D / 200);
    EXPECT_EQ(model->sub.backOffset, D / 200);
  }
}

// The profile's points are on the exact curve, evenly spaced, and their
// count is the first doubling whose chords keep within the tolerance, by
// the parabola's closed-form sag.
TEST(ReflectorProfilesTest, ProfileChordsKeepTheTolerance) {
  const auto c = cadCases().front();
  const auto g = solveExactDesign(c.inputs);
  ASSERT_TRUE(g);
  const double D = c.inputs.mainDiameter;
  for (double tolerance : {1e-4 * D, 1e-5 * D, 1e-6 * D}) {
    const auto points = exactProfile(*g, Reflector::kMain, tolerance);
    const double width = points[1].rho - points[0].rho;
    // Sag of a chord of width h of z = (rho - d)^2 / (4F): h^2 / (16 F)
    // vertically, its normal part at most that.
    const double sag = width * width / (16 * c.inputs.focalLength);
    // The flattest place, the inner edge, sags the most along the normal.
    const double slope =
        (c.inputs.subDiameter / 2 - g->axisOffset) / (2 * c.inputs.focalLength);
    const double normalSag = sag / std::hypot(1.0, slope);
    EXPECT_LE(normalSag, tolerance * 1.000001);
    EXPECT_GT(4 * normalSag, tolerance);  // half the points would not do
    for (const ProfilePoint& p : points) {
      EXPECT_NEAR(p.z, mainHeightClosedForm(c.inputs, g->axisOffset, p.rho),
                  1e-12 * D);
    }
    const auto sub = exactProfile(*g, Reflector::kSub, tolerance);
    EXPECT_EQ(sub.front().rho, 0.0);
    EXPECT_NEAR(sub.back().rho, c.inputs.subDiameter / 2, 1e-12 * D);
  }
}

TEST(ReflectorProfilesTest, RefusesWhatCannotBeASolid) {
  const auto g = solveExactDesign(cadCases().front().inputs);
  ASSERT_TRUE(g);
  for (double thickness : {0.0, -1.0, std::nan(""), double(INFINITY)})
    EXPECT_FALSE(cadModel(*g, thickness)) << thickness;
  ExactDesign broken = *g;
  broken.feedHeight = std::nan("");
  EXPECT_FALSE(cadModel(broken, 0.1));
  // Dimensions that describe no pair of reflectors.
  const double theta = feedHalfAngleOfFD(0.6);
  for (const ExactInputs& in :
       {ExactInputs{8, 20, 25, theta}, ExactInputs{8, 20, 20, theta},
        ExactInputs{8, 20, 3, 0.0}, ExactInputs{8, 20, 3, 2.0}}) {
    EXPECT_FALSE(cadModel(exactDesignAt(in, 0.3), 0.1))
        << in.subDiameter << " " << in.feedHalfAngle;
  }
}

}  // namespace
}  // namespace ringfocus
