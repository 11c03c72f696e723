#include "design/pattern/radiation_integral.h"

#include <gtest/gtest.h>

#include <cmath>

#include "design/aperture/aperture_table.h"
#include "design/units.h"

namespace ringfocus {
namespace {

class UniformApertureTest : public ::testing::Test {
 protected:
  UniformApertureTest() {
    for (int i = 0; i < kApertureSamples; ++i) {
      radius[i] = static_cast<float>(i) * 20.0f / 400.0f;
      amplitude[i] = 1.0f;
    }
    grid = normaliseAperture(radius);
  }
  // 20 log10 of the pattern at U relative to U = 0.
  float levelDb(float U) const {
    return 20.0f *
           std::log10(std::fabs(radiationIntegral(grid, amplitude, kPi * U) /
                                radiationIntegral(grid, amplitude, 0)));
  }

  ApertureTable radius{};
  ApertureTable amplitude{};
  NormalisedAperture grid;
};

TEST_F(UniformApertureTest, GridIsTheUnitRadiusInSteps) {
  EXPECT_FLOAT_EQ(grid.step, 0.005f);
  EXPECT_EQ(grid.rho[0], 0.0f);
  EXPECT_EQ(grid.rho[200], 1.0f);
  EXPECT_FLOAT_EQ(grid.rho[100], 0.5f);
}

TEST_F(UniformApertureTest, OnAxisIntegralIsOneHalf) {
  EXPECT_NEAR(boresightIntegral(grid, amplitude), 0.5f, 1e-6f);
  EXPECT_NEAR(radiationIntegral(grid, amplitude, 0.0f), 0.5f, 1e-6f);
}

// The uniform circular aperture: 2 J1(pi U)/(pi U), first null at
// U = 1.2197, first sidelobe -17.57 dB at U = 1.6347. Scanned in the
// 0.0001 steps of the printed U field.
TEST_F(UniformApertureTest, FirstNullAndSidelobe) {
  float nullAt = 0;
  float deepest = 0;
  for (float U = 1.15f; U < 1.30f; U += 0.0001f) {
    float level = levelDb(U);
    if (level < deepest) {
      deepest = level;
      nullAt = U;
    }
  }
  EXPECT_NEAR(nullAt, 1.22f, 0.005f);
  EXPECT_LT(deepest, -60.0f);

  float lobeAt = 0;
  float lobe = -1000;
  for (float U = 1.5f; U < 1.8f; U += 0.0001f) {
    float level = levelDb(U);
    if (level > lobe) {
      lobe = level;
      lobeAt = U;
    }
  }
  EXPECT_NEAR(lobe, -17.57f, 0.005f);
  EXPECT_NEAR(lobeAt, 1.63f, 0.005f);
}

// Against the closed forms of the two integrals, with the standard
// library's Bessel functions: int_0^1 J0(u rho) rho drho = J1(u)/u and
// int_0^1 (1 - rho^2) J0(u rho) rho drho = 2 J2(u)/u^2. The pattern depends
// on |u| only.
TEST_F(UniformApertureTest, AgreesWithClosedFormsAndIsEvenInU) {
  ApertureTable tapered{};
  for (int i = 0; i < kApertureSamples; ++i)
    tapered[i] = 1.0f - grid.rho[i] * grid.rho[i];
  for (double u : {0.3, 3.8317, 7.9, 25.0, 60.0}) {
    SCOPED_TRACE(u);
    const float uf = static_cast<float>(u);
    EXPECT_NEAR(radiationIntegral(grid, amplitude, uf),
                std::cyl_bessel_j(1.0, u) / u, 2e-6);
    EXPECT_NEAR(radiationIntegral(grid, tapered, uf),
                2 * std::cyl_bessel_j(2.0, u) / (u * u), 2e-6);
    EXPECT_EQ(radiationIntegral(grid, amplitude, uf),
              radiationIntegral(grid, amplitude, -uf));
  }
}

// The (1 - r^2) illumination: first sidelobe -24.64 dB, at U = 2.03
// (8 J2(pi U)/(pi U)^2).
TEST_F(UniformApertureTest, TaperedApertureSidelobe) {
  for (int i = 0; i < kApertureSamples; ++i)
    amplitude[i] = 1.0f - grid.rho[i] * grid.rho[i];
  float lobeAt = 0;
  float lobe = -1000;
  for (float U = 1.8f; U < 2.4f; U += 0.0001f) {
    const float level = levelDb(U);
    if (level > lobe) {
      lobe = level;
      lobeAt = U;
    }
  }
  EXPECT_NEAR(lobe, -24.64f, 0.005f);
  EXPECT_NEAR(lobeAt, 2.03f, 0.005f);
}

}  // namespace
}  // namespace ringfocus
