#include "design/numeric/gauss_legendre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace ringfocus {
namespace {

// The n-point rule integrates x^k exactly for k <= 2n - 1: the moments of
// [-1, 1] are 2 / (k + 1) for even k and 0 for odd k.
TEST(GaussLegendreTest, IsExactForPolynomialsOfDegreeTwoNMinusOne) {
  for (int n : {1, 2, 3, 8, 10, 17}) {
    SCOPED_TRACE(n);
    const QuadratureRule rule = gaussLegendre(n);
    ASSERT_EQ(rule.nodes.size(), static_cast<std::size_t>(n));
    for (int k = 0; k <= 2 * n - 1; ++k) {
      double sum = 0;
      for (int i = 0; i < n; ++i)
        sum += rule.weights[i] * std::pow(rule.nodes[i], k);
      const double exact = k % 2 == 0 ? 2.0 / (k + 1) : 0.0;
      EXPECT_NEAR(sum, exact, 1e-14) << "x^" << k;
    }
    // Degree 2n is not integrated exactly: the rule has no more order than
    // it claims.
    double sum = 0;
    for (int i = 0; i < n; ++i)
      sum += rule.weights[i] * std::pow(rule.nodes[i], 2 * n);
    EXPECT_GT(std::abs(sum - 2.0 / (2 * n + 1)), 1e-12);
  }
}

// Published 8-point nodes and weights (Abramowitz and Stegun, table 25.4),
// and the exact symmetry of the mirrored roots.
TEST(GaussLegendreTest, EightPointRuleMatchesTabulatedValues) {
  constexpr double kNode[4] = {0.183434642495650, 0.525532409916329,
                               0.796666477413627, 0.960289856497536};
  constexpr double kWeight[4] = {0.362683783378362, 0.313706645877887,
                                 0.222381034453374, 0.101228536290376};
  const QuadratureRule rule = gaussLegendre(8);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(rule.nodes[4 + i], kNode[i], 1e-15);
    EXPECT_NEAR(rule.weights[4 + i], kWeight[i], 1e-15);
    EXPECT_EQ(rule.nodes[3 - i], -rule.nodes[4 + i]);
    EXPECT_EQ(rule.weights[3 - i], rule.weights[4 + i]);
  }
}

// The composite rule of [a, b]: ascending nodes inside the interval, and
// the integral of sin over [0, pi] (exactly 2) converging as panels double.
TEST(GaussLegendreTest, CompositeRuleCoversItsInterval) {
  const QuadratureRule rule = compositeGaussLegendre(4, 3, 1.0, 4.0);
  ASSERT_EQ(rule.nodes.size(), 12u);
  double length = 0;
  for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
    EXPECT_GT(rule.nodes[i], 1.0);
    EXPECT_LT(rule.nodes[i], 4.0);
    if (i > 0) {
      EXPECT_GT(rule.nodes[i], rule.nodes[i - 1]);
    }
    length += rule.weights[i];
  }
  EXPECT_NEAR(length, 3.0, 1e-14);
  double previousError = 1;
  for (int panels : {1, 2, 4}) {
    const QuadratureRule r =
        compositeGaussLegendre(2, panels, 0.0, std::numbers::pi);
    double sum = 0;
    for (std::size_t i = 0; i < r.nodes.size(); ++i)
      sum += r.weights[i] * std::sin(r.nodes[i]);
    const double error = std::abs(sum - 2.0);
    // A 2-point rule's error falls as h^4: sixteen-fold per halving.
    EXPECT_LT(error, previousError / 10);
    previousError = error;
  }
}

}  // namespace
}  // namespace ringfocus
