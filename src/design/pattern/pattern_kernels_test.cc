#include "design/pattern/pattern_kernels.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace ringfocus {
namespace {

// The approximation with its double coefficients, rounded to single
// precision, stays within 1e-6 of the exact J0 on both branches.
TEST(BesselJ0Test, TracksTheLibraryFunctionOnADenseGrid) {
  double worst = 0;
  float worstAt = 0;
  for (int i = -100000; i <= 100000; ++i) {
    float x = static_cast<float>(i) * 0.001f;
    double error =
        std::fabs(besselJ0(x) - std::cyl_bessel_j(0.0, std::fabs(double{x})));
    if (error > worst) {
      worst = error;
      worstAt = x;
    }
  }
  EXPECT_LT(worst, 1e-6) << "at x = " << worstAt;
}

TEST(BesselJ0Test, KnownValues) {
  EXPECT_EQ(besselJ0(0.0f), 1.0f);  // 57568490574/57568490411 rounds to 1
  EXPECT_NEAR(besselJ0(2.4048256f), 0.0f, 1e-6);  // first zero
  EXPECT_NEAR(besselJ0(1.0f), 0.7651977f, 5e-8);
  EXPECT_NEAR(besselJ0(-1.0f), 0.7651977f, 5e-8);
}

// At exactly 8 the asymptotic form is taken. The two forms differ there by
// three units in the last place: the asymptotic one gives 0.17165077, the
// rational one 0.17165081 (J0(8) = 0.171650807).
TEST(BesselJ0Test, AsymptoticBranchFromEightOn) {
  EXPECT_NEAR(besselJ0(8.0f), 0.17165077f, 1e-8f);
  EXPECT_NEAR(besselJ0(-8.0f), 0.17165077f, 1e-8f);
  EXPECT_NEAR(besselJ0(std::nextafter(8.0f, 0.0f)), 0.1716509f, 1e-7f);
}

TEST(BesselJ0Test, NotANumberFlowsThrough) {
  EXPECT_TRUE(std::isnan(besselJ0(std::numeric_limits<float>::quiet_NaN())));
}

// The batch form gives the value of one call per element, whatever the
// order of the arguments and the branches they take.
TEST(BesselJ0Test, BatchMatchesOneCallPerElement) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> x = {0.0f, 3.0f, 7.999f, 8.0f, -9.5f,  1.0e6f, 2.5e7f,
                          1.0f, nan,  -inf,   4.0f, 120.0f, -0.5f};
  for (int i = 0; i < 500; ++i) x.push_back(static_cast<float>(i) * 0.37f);
  std::vector<float> j0(x.size());
  besselJ0(x, j0);
  for (std::size_t i = 0; i < x.size(); ++i) {
    SCOPED_TRACE(x[i]);
    if (std::isnan(x[i]) || std::isinf(x[i])) {
      EXPECT_TRUE(std::isnan(j0[i]));
    } else {
      EXPECT_EQ(j0[i], besselJ0(x[i]));
    }
  }
}

struct SimpCase {
  const char* name;
  std::vector<float> f;
  float step;
  float expected;
};

std::vector<float> samples(int count, float (*value)(int j)) {
  std::vector<float> f(count);
  for (int j = 0; j < count; ++j) f[j] = value(j);
  return f;
}

TEST(SimpsonTest, RulesByParity) {
  const SimpCase cases[] = {
      {"constant, Simpson", samples(201, [](int) { return 1.0f; }), 0.005f,
       1.0f},
      {"linear, Simpson",
       samples(201, [](int j) { return static_cast<float>(j) * 0.005f; }),
       0.005f, 0.5f},
      // Simpson is exact for cubics: integral of x^3 over 0..2 is 4.
      {"cubic, Simpson",
       samples(5,
               [](int j) {
                 float x = 0.5f * j;
                 return x * x * x;
               }),
       0.5f, 4.0f},
      // An even count takes the trapezoid over every interval: x^2 on
      // 0, 1, 2, 3 gives (0 + 2 + 8 + 9)/2 = 9.5, not the exact 9.
      {"even count, trapezoid", {0.0f, 1.0f, 4.0f, 9.0f}, 1.0f, 9.5f},
      {"count 2", {3.0f, 5.0f}, 0.5f, 2.0f},
      {"count 1", {7.0f}, 0.5f, 0.0f},
  };
  for (const SimpCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(
        simpsonIntegral(c.f, static_cast<std::int32_t>(c.f.size()), c.step),
        c.expected, 2e-6f * std::fabs(c.expected) + 1e-7f);
  }
}

TEST(SimpsonTest, CountOutsideTheSamplesReadsNothingBeyondThem) {
  const std::array<float, 3> f = {1.0f, 1.0f, 1.0f};
  EXPECT_EQ(simpsonIntegral(f, 0, 1.0f), 0.0f);
  EXPECT_EQ(simpsonIntegral(f, -5, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(simpsonIntegral(f, 1000, 1.0f), 2.0f);
}

}  // namespace
}  // namespace ringfocus
