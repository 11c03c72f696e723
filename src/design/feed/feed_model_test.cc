#include "design/feed/feed_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "design/geometry/solved_geometry.h"
#include "design/units.h"

namespace ringfocus {
namespace {

struct ExponentCase {
  float bw, level, expected, tolerance;
};

TEST(FeedExponentTest, ExponentFromBeamwidthAndLevel) {
  // The sign of the level is ignored; cos(100 degrees) < 0 at 400 gives a
  // uniform feed.
  const ExponentCase cases[] = {
      {60, 10, 33.21f, 0.005f}, {60, -10, 33.21f, 0.005f},
      {90, 10, 14.54f, 0.005f}, {60, 0, 0.0f, 0.0f},
      {359, 0, 0.0f, 0.0f},     {400, 10, 0.0f, 0.0f},
  };
  for (const ExponentCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bw << " " << c.level);
    EXPECT_NEAR(cosHalfAngleExponent(c.bw, c.level), c.expected, c.tolerance);
  }
}

// The power of the cos^n(theta/2) feed, cos^2n(theta/2) sin(theta),
// integrated by Simpson's rule in double from 0 to `to`.
double feedPower(double n, double to) {
  const int steps = 20000;
  const double h = to / steps;
  double sum = 0;
  for (int i = 0; i <= steps; ++i) {
    const double t = i * h;
    const double f = std::pow(std::cos(t / 2), 2 * n) * std::sin(t);
    sum += f * (i == 0 || i == steps ? 1 : (i % 2 ? 4 : 2));
  }
  return sum * h / 3;
}

struct FeedCase {
  float bw, level, thetaEDeg;
  float exponent;   // as printed to two decimals
  float spillover;  // dB, as printed to three decimals
};

// Spillover of stated feeds: the fraction of the feed's power inside the
// cone of half-angle thetaE, integrated numerically, against the loss the
// program computes from the exponent it derives.
TEST(SpilloverTest, AgreesWithNumericalIntegrationOfTheFeedPattern) {
  const FeedCase cases[] = {
      {60, 10, 45.24f, 33.21f, -0.018f},  // the typical design
      {90, 10, 30, 14.54f, -1.807f},
      {120, 15, 60, 12.01f, -0.104f},
      {30, 20, 10, 267.99f, -0.598f},
      {60, 0, 45.24f, 0, -8.299f},  // uniform feed
  };
  for (const FeedCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bw << " " << c.level);
    const float n = cosHalfAngleExponent(c.bw, c.level);
    EXPECT_NEAR(n, c.exponent, 0.005f);
    const double thetaE = c.thetaEDeg * std::numbers::pi / 180;
    const double reference =
        10 * std::log10(feedPower(n, thetaE) / feedPower(n, std::numbers::pi));
    EXPECT_NEAR(reference, c.spillover, 0.0005);
    EXPECT_NEAR(spilloverLoss(n, c.thetaEDeg * kDegree), reference, 1e-4);
  }
  // A cone of the whole sphere catches everything.
  EXPECT_NEAR(spilloverLoss(5, kPi), 0.0f, 1e-6f);
}

}  // namespace
}  // namespace ringfocus
