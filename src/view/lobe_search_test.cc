#include "view/lobe_search.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ringfocus::view {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The uniformly lit circular aperture, 2 J1(pi U) / (pi U), in dB.
double uniformDb(double u) {
  const double x = kPi * u;
  return x == 0 ? 0
                : 20 * std::log10(std::fabs(2 * std::cyl_bessel_j(1, x) / x));
}

TEST(LobeSearchTest, FindsTheUniformAperturesLobesBetweenGridPoints) {
  // 3 dB down at x = 1.613741 (2 J1(x)/x = 10^(-3/20), by bisection on
  // the power series), the null at the first zero of J1 (3.831706), the
  // sidelobe at the first zero of J2 (5.135622), 17.57 dB down: the
  // tabulated values for the uniform aperture.
  for (double step : {0.05, 0.013, 0.2}) {
    SCOPED_TRACE(step);
    const auto lobes = findLobes(uniformDb, step, 10);
    ASSERT_TRUE(lobes);
    EXPECT_NEAR(lobes->halfPower * kPi, 1.613741, 1e-5);
    EXPECT_NEAR(lobes->beamwidth(), 2 * 1.613741 / kPi, 1e-5);
    ASSERT_TRUE(lobes->firstNull && lobes->firstSidelobe);
    EXPECT_NEAR(lobes->firstNull->at * kPi, 3.831706, 1e-4);
    EXPECT_LT(lobes->firstNull->levelDb, -60);
    EXPECT_NEAR(lobes->firstSidelobe->at * kPi, 5.135622, 1e-4);
    EXPECT_NEAR(lobes->firstSidelobe->levelDb, -17.57, 0.005);
  }
}

TEST(LobeSearchTest, LevelsAreRelativeToTheAxis) {
  const auto lobes =
      findLobes([](double u) { return 64.78 + uniformDb(u); }, 0.02, 10);
  ASSERT_TRUE(lobes && lobes->firstSidelobe);
  EXPECT_NEAR(lobes->firstSidelobe->levelDb, -17.57, 0.005);
}

TEST(LobeSearchTest, LeavesOutWhatTheLimitOrANumberStops) {
  // Never 3 dB down within the limit.
  EXPECT_FALSE(findLobes(uniformDb, 0.01, 0.4));
  // Half power, but the limit comes before the sidelobe.
  const auto cut = findLobes(uniformDb, 0.01, 1.5);
  ASSERT_TRUE(cut);
  EXPECT_TRUE(cut->firstNull);
  EXPECT_FALSE(cut->firstSidelobe);
  EXPECT_FALSE(findLobes([](double) { return NAN; }, 0.01, 10));
  EXPECT_FALSE(findLobes([](double u) { return u > 0.3 ? NAN : uniformDb(u); },
                         0.01, 10));
  EXPECT_FALSE(findLobes(uniformDb, 0, 10));
}

}  // namespace
}  // namespace ringfocus::view
