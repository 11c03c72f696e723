#include "design/pattern/radiation_integral.h"

#include <gtest/gtest.h>

#include <cmath>

#include "design/pattern/pattern_kernels.h"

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

// The pattern depends on |u| only, and agrees with one BESSJ0 per sample.
TEST_F(UniformApertureTest, EvenInUAndEqualToSampleBySampleSum) {
  for (float u : {0.3f, 7.9f, 25.0f, 3000.0f}) {
    SCOPED_TRACE(u);
    EXPECT_EQ(radiationIntegral(grid, amplitude, u),
              radiationIntegral(grid, amplitude, -u));
    ApertureTable f;
    for (int j = 0; j < kApertureSamples; ++j) {
      f[j] = BESSJ0(u * grid.rho[j]) * amplitude[j] * grid.rho[j];
    }
    EXPECT_EQ(radiationIntegral(grid, amplitude, u),
              SIMP(f, kApertureSamples, grid.step));
  }
}

}  // namespace
}  // namespace ringfocus
