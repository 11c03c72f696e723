#include "design/feed/feed_cuts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace ringfocus {
namespace {

TEST(FeedCutsTest, TheLevelsAngleIsInterpolatedInDecibels) {
  // 0, -6 and -18 dB at 0, 10 and 20 degrees: -12 dB lies halfway.
  const std::vector<double> angles = {0, 10, 20, 30};
  const std::vector<std::complex<double>> co = {
      {2, 0},
      {0, 2 * std::pow(10, -6.0 / 20)},
      2 * std::pow(10, -18.0 / 20),
      0.0};
  EXPECT_NEAR(*levelAngleDeg(angles, co, -12), 15, 1e-12);
  EXPECT_NEAR(*levelAngleDeg(angles, co, -6), 10, 1e-12);
  // An exact null is reached at its own sample.
  EXPECT_NEAR(*levelAngleDeg(angles, co, -40), 30, 1e-12);
  // Never so low, a dark axis, or lengths that differ: nothing.
  const std::vector<std::complex<double>> flat(4, 1.0);
  EXPECT_FALSE(levelAngleDeg(angles, flat, -3).has_value());
  const std::vector<std::complex<double>> dark(4, 0.0);
  EXPECT_FALSE(levelAngleDeg(angles, dark, -3).has_value());
  EXPECT_FALSE(levelAngleDeg(std::span(angles).first(3), co, -12).has_value());
}

}  // namespace
}  // namespace ringfocus
