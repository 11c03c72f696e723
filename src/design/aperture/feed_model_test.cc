#include "design/aperture/feed_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "design/design_state.h"

namespace ringfocus {
namespace {

struct ExponentCase {
  float bw, level, expected, tolerance;
};

TEST(PatexpTest, ExponentFromBeamwidthAndLevel) {
  // The sign of the level is ignored; cos(100 degrees) < 0 at 400 gives a
  // uniform feed.
  const ExponentCase cases[] = {
      {60, 10, 33.21f, 0.005f}, {60, -10, 33.21f, 0.005f},
      {90, 10, 14.54f, 0.005f}, {60, 0, 0.0f, 0.0f},
      {359, 0, 0.0f, 0.0f},     {400, 10, 0.0f, 0.0f},
  };
  for (const ExponentCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bw << " " << c.level);
    EXPECT_NEAR(PATEXP(c.bw, c.level, 1), c.expected, c.tolerance);
  }
}

// The exponent puts cos^n(theta/2) |level| dB down at half the beamwidth.
TEST(PatexpTest, PatternIsLevelDownAtHalfBeamwidth) {
  for (float bw : {20.0f, 60.0f, 120.0f}) {
    float n = PATEXP(bw, 12, 1);
    float down = 20 * std::log10(std::pow(std::cos(bw / 4 * kDegree), n));
    EXPECT_NEAR(down, -12.0f, 1e-4f) << bw;
  }
}

TEST(SpilloverTest, ClosedForm) {
  const float thetaE = 45.24f * kDegree;
  // A uniform feed: 20 log10(sin(thetaE/2)).
  EXPECT_NEAR(spilloverLoss(0, thetaE), -8.30f, 0.005f);
  EXPECT_NEAR(spilloverLoss(0, thetaE), 20 * std::log10(std::sin(thetaE / 2)),
              1e-5f);
  EXPECT_NEAR(spilloverLoss(33.21f, thetaE), -0.018f, 5e-4f);
  // A cone of the whole sphere catches everything.
  EXPECT_NEAR(spilloverLoss(5, kPi), 0.0f, 1e-6f);
}

// The fraction of the power cos^2n(theta/2) sin(theta) inside the cone,
// integrated numerically in double.
TEST(SpilloverTest, AgreesWithNumericalIntegration) {
  auto power = [](double n, double from, double to) {
    const int steps = 20000;
    const double h = (to - from) / steps;
    double sum = 0;
    for (int i = 0; i <= steps; ++i) {
      double t = from + i * h;
      double f = std::pow(std::cos(t / 2), 2 * n) * std::sin(t);
      sum += f * (i == 0 || i == steps ? 1 : (i % 2 ? 4 : 2));
    }
    return sum * h / 3;
  };
  for (float n : {0.0f, 2.5f, 14.54f, 33.21f}) {
    for (float thetaE : {0.3f, 0.79f, 1.4f}) {
      double fraction = power(n, 0, thetaE) / power(n, 0, std::numbers::pi);
      EXPECT_NEAR(spilloverLoss(n, thetaE), 10 * std::log10(fraction), 2e-5)
          << n << " " << thetaE;
    }
  }
}

}  // namespace
}  // namespace ringfocus
