#include "design/numeric/precise_bessel.h"

#include <cmath>
#include <numbers>

namespace ringfocus {

double preciseBesselJ0(double x) {
  x = std::fabs(x);
  if (x < 12) {
    // sum (-1)^k (x^2/4)^k / (k!)^2; its largest term is below 5e3 here.
    const double q = 0.25 * x * x;
    double term = 1, sum = 1;
    for (int k = 1; k < 80; ++k) {
      term *= -q / (static_cast<double>(k) * k);
      sum += term;
      if (std::fabs(term) < 1e-17 * (1 + std::fabs(sum)) && k * k > q) break;
    }
    return sum;
  }
  // J0 = sqrt(2 / (pi x)) (P cos chi - Q sin chi), chi = x - pi/4, with
  // t_k = t_{k-1} (2k - 1)^2 / (8 k x), P = t0 - t2 + t4 ..., Q = -t1 + t3
  // ...; the series stops where its terms stop falling.
  double p = 1, qq = 0, t = 1;
  for (int k = 1; k < 200; ++k) {
    const double next = t * (2.0 * k - 1) * (2.0 * k - 1) / (8.0 * k * x);
    if (next >= t || next < 1e-18) break;
    t = next;
    const double sign = (k / 2) % 2 == 0 ? 1.0 : -1.0;
    if (k % 2 == 0) {
      p += sign * t;
    } else {
      qq -= sign * t;
    }
  }
  const double chi = x - 0.25 * std::numbers::pi;
  return std::sqrt(2 / (std::numbers::pi * x)) *
         (p * std::cos(chi) - qq * std::sin(chi));
}

}  // namespace ringfocus
