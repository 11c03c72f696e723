/*
 * Runs reflectorDimensions on a table of designs and compares each result with a reference
 * geometry built from the same offset, within fixed tolerances. The table puts the feed and the
 * outer rim on either side of the focal plane, so that angles beyond 90 degrees are covered too.
 */
#include "design/geometry/reflector_dimensions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "design/geometry/solved_geometry.h"
#include "design/units.h"
#include "reference_geometry.h"

namespace ringfocus {
namespace {

struct DesignCase {
  const char* name;
  float F, D, Ds, theta;
};

float halfAngleForFD(float fd) { return 2 * std::atan(0.25f / fd); }

// The outer rim rises above the focal plane once D - 2d exceeds 4F: in the last case 20 - 2d
// against 16.
const DesignCase kDesigns[] = {
    {"typical", 8, 20, 3, halfAngleForFD(0.6f)},
    {"subtended angle 60", 10, 40, 4, 30 * kDegree},
    {"feed above focal plane", 6, 16, 4, halfAngleForFD(0.35f)},
    {"feed just above focal plane", 8, 20, 3, halfAngleForFD(0.43f)},
    {"rim above focal plane", 4, 20, 3, halfAngleForFD(0.6f)},
};

// Every output against its geometric definition at the reference root.
TEST(ReflectorDimensionsTest, MatchesTheGeometryOnEitherSideOfTheFocalPlane) {
  for (const DesignCase& c : kDesigns) {
    SCOPED_TRACE(c.name);
    // Rounded to float before either side uses it, so the root's own rounding is not counted as an
    // error.
    const float d = static_cast<float>(
        testing::referenceAxisOffset(c.D, c.Ds, c.F, c.theta));
    // The offset comes first here but last in reflectorDimensions; all are plain numbers, so a
    // swap would still compile.
    const testing::ReferenceGeometry g(d, c.D, c.Ds, c.F, c.theta);
    const ReflectorDimensions dims =
        reflectorDimensions(c.D, c.F, c.Ds, c.theta, d);

    const double refA2 = g.feedToRim() + g.rimToFocus();
    const double refC2 = g.feedToFocus();
    // Lengths of order 1 to 10 through about ten single-precision steps;
    // angles likewise, in radians.
    constexpr double kLength = 4e-6, kAngle = 2e-6;
    EXPECT_NEAR(dims.ellipse2a, refA2, kLength);
    EXPECT_NEAR(dims.ellipse2b, std::sqrt(refA2 * refA2 - refC2 * refC2),
                kLength);
    EXPECT_NEAR(dims.feedToSubVertex, g.feedToVertex(), kLength);
    EXPECT_NEAR(dims.mainVertexToFeed, g.feedY - g.innerY, kLength);
    EXPECT_NEAR(dims.axisTilt, g.axisTilt(), kAngle);
    EXPECT_NEAR(dims.outerRimAngle, g.angleAtFocus(g.outerX, g.outerY), kAngle);
    EXPECT_NEAR(dims.innerEdgeAngle, g.angleAtFocus(g.innerX, g.innerY),
                kAngle);
  }
}

}  // namespace
}  // namespace ringfocus
