#include "design/aperture/taper_loss.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "design/aperture/aperture_table.h"
#include "design/geometry/solved_geometry.h"

namespace ringfocus {
namespace {

TEST(UnevenIntegralTest, ExactForQuadraticsOnUnevenSpacing) {
  // The integral of x^2 from 0 to 3 is 9.
  const std::vector<float> x3 = {0, 1, 3}, y3 = {0, 1, 9};
  EXPECT_EQ(integrateUneven(x3, y3, 3), 9.0f);
  // Four samples: one pair and the end correction.
  const std::vector<float> x4 = {0, 1, 2, 3}, y4 = {0, 1, 4, 9};
  EXPECT_FLOAT_EQ(integrateUneven(x4, y4, 4), 9.0f);
  // A quadratic 2 - x + 3x^2 on scattered abscissae, 7 samples:
  // [2x - x^2/2 + x^3] from 0.5 to 4.2 = 70.5085 - (1 - 0.125 + 0.125).
  std::vector<float> x = {0.5f, 0.7f, 1.6f, 2.0f, 2.9f, 3.05f, 4.2f};
  std::vector<float> y;
  for (float v : x) y.push_back(2 - v + 3 * v * v);
  const double exact = (2 * 4.2 - 4.2 * 4.2 / 2 + 4.2 * 4.2 * 4.2) -
                       (2 * 0.5 - 0.5 * 0.5 / 2 + 0.5 * 0.5 * 0.5);
  EXPECT_NEAR(integrateUneven(x, y, 7), exact, 1e-5 * exact);
  x.pop_back();
  y.pop_back();
  const double exact6 = (2 * 3.05 - 3.05 * 3.05 / 2 + 3.05 * 3.05 * 3.05) -
                        (2 * 0.5 - 0.5 * 0.5 / 2 + 0.5 * 0.5 * 0.5);
  EXPECT_NEAR(integrateUneven(x, y, 6), exact6, 1e-5 * exact6);
}

TEST(UnevenIntegralTest, FewSamples) {
  const std::vector<float> x = {1, 3}, y = {2, 5};
  EXPECT_EQ(integrateUneven(x, y, 2), 7.0f);  // the trapezoid (3 - 1)(5 + 2)/2
  EXPECT_EQ(integrateUneven(x, y, 1), 0.0f);
  EXPECT_EQ(integrateUneven(x, y, 0), 0.0f);
  EXPECT_EQ(integrateUneven(x, y, -3), 0.0f);
  EXPECT_EQ(integrateUneven(x, y, 50), 7.0f);  // never beyond the samples
}

// 201 equally spaced radii from 0 to a, as the aperture grid has them.
class TaperTest : public ::testing::Test {
 protected:
  TaperTest() {
    for (int i = 0; i < kApertureSamples; ++i) {
      r[i] = static_cast<float>(i) * 20.0f / 400.0f;
    }
  }
  float taper(float (*amplitude)(float r, float a)) {
    for (int i = 0; i < kApertureSamples; ++i) y[i] = amplitude(r[i], 10.0f);
    return taperLossDb(r, y, kApertureSamples);
  }
  ApertureTable r{};
  ApertureTable y{};
};

TEST_F(TaperTest, UniformAndLinearDistributions) {
  EXPECT_NEAR(taper([](float, float) { return 1.0f; }), 0.000f, 5e-4f);
  EXPECT_NEAR(taper([](float, float) { return -1.0f; }), 0.000f, 5e-4f);
  // 1 - r/a: efficiency 2/3, -1.761 dB.
  EXPECT_NEAR(taper([](float x, float a) { return 1 - x / a; }), -1.761f,
              5e-4f);
  EXPECT_NEAR(taper([](float x, float a) { return 1 - x / a; }),
              10 * std::log10(2.0f / 3.0f), 1e-4f);
}

// A dark centre of radius a/2 inside a uniform annulus loses the area of
// the centre: efficiency (1 - 1/4).
TEST_F(TaperTest, ShadowCountsInTheArea) {
  float loss = taper([](float x, float a) { return x < a / 2 ? 0.0f : 1.0f; });
  // The step between two samples is integrated as a ramp: 0.1% of the area.
  EXPECT_NEAR(loss, 10 * std::log10(0.75f), 0.01f);
}

TEST_F(TaperTest, ZeroAmplitudeIsNotANumber) {
  EXPECT_TRUE(std::isnan(taper([](float, float) { return 0.0f; })));
}

}  // namespace
}  // namespace ringfocus
