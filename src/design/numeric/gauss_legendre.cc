/*
 * Computes the rule on [-1, 1] root by root, then scales and shifts copies of it to cover an
 * interval with equal panels.
 */
#include "design/numeric/gauss_legendre.h"

#include <cmath>
#include <numbers>

namespace ringfocus {

QuadratureRule gaussLegendre(int n) {
  QuadratureRule rule;
  rule.nodes.assign(n, 0.0);
  rule.weights.assign(n, 0.0);
  // Each root of the upper half, mirrored into the lower.
  for (int i = 0; i < (n + 1) / 2; ++i) {
    // The guesses run from the largest root down. For n = 2 the first is cos(54 degrees) = 0.588,
    // which Newton's steps bring to 0.57735.
    double x = std::cos(std::numbers::pi * (i + 0.75) / (n + 0.5));
    double dp = 0;
    for (int it = 0; it < 100; ++it) {
      // P_n(x) by the three-term recurrence; p0 ends as P_{n-1}.
      double p0 = 1.0, p1 = x;
      for (int j = 2; j <= n; ++j) {
        const double p2 = ((2.0 * j - 1.0) * x * p1 - (j - 1.0) * p0) / j;
        p0 = p1;
        p1 = p2;
      }
      if (n == 1) p0 = 1.0;
      // The derivative follows from P_n and P_{n-1}; the division holds because the roots lie
      // strictly inside (-1, 1).
      dp = n * (x * p1 - p0) / (x * x - 1.0);
      const double dx = p1 / dp;
      x -= dx;
      if (std::abs(dx) < 1e-16) break;
    }
    rule.nodes[i] = -x;
    // For odd n the middle root has both indices equal, and this write is the one that stays.
    rule.nodes[n - 1 - i] = x;
    rule.weights[i] = rule.weights[n - 1 - i] = 2.0 / ((1.0 - x * x) * dp * dp);
  }
  return rule;
}

QuadratureRule compositeGaussLegendre(int order, int panels, double a,
                                      double b) {
  const QuadratureRule unit = gaussLegendre(order);
  QuadratureRule rule;
  rule.nodes.reserve(static_cast<std::size_t>(order) * panels);
  rule.weights.reserve(rule.nodes.capacity());
  const double h = (b - a) / panels;
  for (int p = 0; p < panels; ++p) {
    const double middle = a + (p + 0.5) * h;
    for (int i = 0; i < order; ++i) {
      // Half the panel's width scales nodes and weights alike, so the weights sum to b - a.
      rule.nodes.push_back(middle + 0.5 * h * unit.nodes[i]);
      rule.weights.push_back(0.5 * h * unit.weights[i]);
    }
  }
  return rule;
}

}  // namespace ringfocus
