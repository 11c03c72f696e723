#include "design/aperture/aperture_mapping.h"

#include <gtest/gtest.h>

#include <cmath>

#include "design/aperture/aperture_table.h"
#include "design/aperture/illumination.h"
#include "design/aperture/ray_mapping.h"
#include "design/geometry/design_solution.h"
#include "design/profile/spline_table.h"
#include "design/units.h"
#include "reference_taper.h"

namespace ringfocus {
namespace {

// A design solved and mapped.
class ApertureMapTest : public ::testing::Test {
 protected:
  void design(float F, float D, float Ds, float fdAnswer) {
    solveInputs(state, {F, D, Ds, fdAnswer});
    mapping = apertureMappingOf(state);
  }
  // The traced ray of feed angle index i (0 to 200), as (radius, angle).
  float tracedRadius(int i) const { return mapping.rays.x[i]; }
  float tracedAngle(int i) const { return mapping.rays.y[i]; }

  SolvedGeometry state;
  ApertureMapping mapping;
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
    EXPECT_EQ(mapping.rays.n, kApertureSamples);
    EXPECT_EQ(tracedAngle(0), 0.0f);
    EXPECT_NEAR(tracedRadius(0), d.Ds / 2, 0.005f);
    EXPECT_FLOAT_EQ(tracedAngle(200), state.feedHalfAngle);
    EXPECT_NEAR(tracedRadius(200), d.D / 2, 0.005f);
    for (int i = 1; i < kApertureSamples; ++i) {
      ASSERT_GT(tracedRadius(i), tracedRadius(i - 1)) << i;
      ASSERT_GT(tracedAngle(i), tracedAngle(i - 1)) << i;
    }
    // The last ray lands on D/2 up to rounding of the solved geometry.
    EXPECT_NEAR(mapping.apertureFeedAngle[200], state.feedHalfAngle, 5e-5f);
  }
}

TEST_F(ApertureMapTest, TypicalDesignFigures) {
  design(8, 20, 3, 0.6f);
  EXPECT_NEAR(tracedAngle(100) / kDegree, 22.62f, 0.005f);
  EXPECT_NEAR(tracedRadius(100), 5.65f, 0.005f);
  for (int i = 0; i < kApertureSamples; ++i) {
    EXPECT_FLOAT_EQ(mapping.apertureRadius[i], i * 20.0f / 400.0f);
  }
  EXPECT_EQ(mapping.apertureRadius[200], 10.0f);
  // Extrapolated 1.5 units below the innermost ray: sensitive to rounding.
  EXPECT_NEAR(mapping.apertureFeedAngle[0], -0.1547f, 5e-5f);
  int peak = 0;
  for (int i = 0; i < kApertureSamples; ++i) {
    if (mapping.apertureRadius[i] < 1.5f) {
      EXPECT_EQ(mapping.spreadFactor[i], 0.0f) << mapping.apertureRadius[i];
    } else {
      EXPECT_GT(mapping.spreadFactor[i], 0.0f) << mapping.apertureRadius[i];
    }
    if (mapping.spreadFactor[i] > mapping.spreadFactor[peak]) peak = i;
  }
  EXPECT_EQ(mapping.spreadFactor[peak], 1.0f);
  EXPECT_NEAR(mapping.apertureRadius[peak], 7.0f, 0.5f);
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
    const float g = lookUpRadius(mapping.rays, r).spreadFactor;
    double f = double{g} * g * r;
    sum += f * (i == 0 || i == steps ? 1 : (i % 2 ? 4 : 2));
  }
  EXPECT_NEAR(sum * h / 3, 1 - std::cos(double{state.feedHalfAngle}), 1e-4);
}

struct ShadowCase {
  float F, D, Ds, answer, beamwidth, level;
  float printedTaper;  // F8.3 as the report shows it
  double tolerance;    // against the reference, dB
};

// Inside the innermost ray no feed angle applies: the extrapolated one may
// wrap round (to about -189 degrees at the axis for the wide feed of a
// large subreflector, the first case), where sin is positive and
// cos(theta/2)^n NaN, or where both are positive and the shadow would be
// lit (the third case printed -0.519, the narrow feed of the fifth
// -14.204). The shadow gets factor and amplitude 0, and the taper agrees
// with the reference within a unit of its last printed digit; the fourth
// case, half of its aperture in the shadow, within two, as its radius grid
// steps across the shadow's edge.
TEST_F(ApertureMapTest, ShadowIsUnilluminated) {
  const ShadowCase cases[] = {
      {1.86f, 10, 4.47f, 0.669f, 138.8f, 10.2f, -1.113f, 0.001},
      {8, 20, 3, 0.6f, 60, 10, -1.633f, 0.001},
      {1.878f, 27.005f, 6.589f, -15.69f, 16.6f, 4.4f, -0.338f, 0.001},
      {5.321f, 6.497f, 3.241f, 0.391f, 130.2f, 20.3f, -2.228f, 0.002},
      {8, 20, 6.249f, -1.0f, 34.98f, -8.43f, -0.598f, 0.001},
  };
  for (const ShadowCase& c : cases) {
    SCOPED_TRACE(c.Ds);
    design(c.F, c.D, c.Ds, c.answer);
    const ApertureIllumination lit = illuminationOf(
        mapping, FeedPattern::cosHalfAngle(c.beamwidth, c.level));
    for (int i = 0; i < kApertureSamples; ++i) {
      ASSERT_TRUE(std::isfinite(lit.apertureAmplitude[i])) << i;
      if (mapping.apertureRadius[i] < tracedRadius(0)) {
        EXPECT_EQ(mapping.spreadFactor[i], 0.0f) << i;
        EXPECT_EQ(lit.apertureAmplitude[i], 0.0f) << i;
      }
    }
    EXPECT_NEAR(lit.taperLossDb, c.printedTaper, 0.0005f);
    const double n = lit.feedExponent;
    const auto feed = [n](double t) { return std::pow(std::cos(t / 2), n); };
    EXPECT_NEAR(lit.taperLossDb, testing::referenceTaperLossDb(state, feed),
                c.tolerance);
  }
  design(1.86f, 10, 4.47f, 0.669f);
  EXPECT_NEAR(mapping.apertureFeedAngle[0] / kDegree, -189, 1);
}

// A hand-made mapping theta = 0.1 + 0.01 r: positive at r = 0, where the
// factor would divide by zero.
TEST(RayMappingTest, LookUpOnAStraightMapping) {
  SplineTable map;
  map.n = 2;
  map.x[0] = 0;
  map.x[1] = 10;
  map.y[0] = 0.1f;
  map.y[1] = 0.2f;
  map.b[0] = map.b[1] = 0.01f;
  MappedRadius mapped = lookUpRadius(map, 4.0f);
  EXPECT_FLOAT_EQ(mapped.feedAngle, 0.14f);
  EXPECT_FLOAT_EQ(mapped.spreadFactor,
                  std::sqrt(0.01f * std::sin(0.14f) / 4.0f));
  mapped = lookUpRadius(map, 0.0f);
  EXPECT_FLOAT_EQ(mapped.feedAngle, 0.1f);
  EXPECT_EQ(mapped.spreadFactor, 0.0f);
  mapped = lookUpRadius(map, -20.0f);
  EXPECT_EQ(mapped.spreadFactor, 0.0f);  // negative angle: in the shadow
}

}  // namespace
}  // namespace ringfocus
