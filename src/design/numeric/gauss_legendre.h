// Gauss-Legendre quadrature: the one rule the double-precision integrals
// of the design floor share.
#pragma once

#include <vector>

namespace ringfocus {

// Gauss-Legendre nodes and weights on [-1, 1].
void gaussLegendre(int order, std::vector<double>& nodes,
                   std::vector<double>& weights);

}  // namespace ringfocus
