// Gauss-Legendre quadrature: the nodes and weights of the n-point rule on
// [-1, 1], exact for polynomials of degree 2n - 1, and the composite rule
// of equal panels on an interval.
#pragma once

#include <vector>

namespace ringfocus {

struct QuadratureRule {
  std::vector<double> nodes;    // ascending
  std::vector<double> weights;  // summing to the interval's length
};

// The n-point rule (n >= 1) on [-1, 1], by Newton's method on the Legendre
// polynomial from the Chebyshev-like first guesses. Nodes and weights are
// exactly symmetric about 0.
QuadratureRule gaussLegendre(int order);

// `panels` equal panels of [a, b], each of the `order`-point rule, in
// ascending order of the nodes.
QuadratureRule compositeGaussLegendre(int order, int panels, double a,
                                      double b);

}  // namespace ringfocus
