#include "design/numeric/precise_bessel.h"

#include <cmath>
#include <numbers>

namespace ringfocus {
namespace {

// J_nu(x) of x >= 0, nu 0 or 1.
double besselJ(int nu, double x) {
  if (x < 12) {
    // (x/2)^nu sum (-1)^k (x^2/4)^k / (k! (k + nu)!); its largest term is
    // below 5e3 here.
    const double q = 0.25 * x * x;
    double term = nu == 0 ? 1.0 : 0.5 * x, sum = term;
    for (int k = 1; k < 80; ++k) {
      term *= -q / (static_cast<double>(k) * (k + nu));
      sum += term;
      if (std::fabs(term) < 1e-17 * (1 + std::fabs(sum)) && k * k > q) break;
    }
    return sum;
  }
  // J_nu = sqrt(2 / (pi x)) (P cos chi - Q sin chi), chi = x - (2 nu + 1)
  // pi / 4, with a_k = a_{k-1} (mu - (2k - 1)^2) / (8 k x), mu = 4 nu^2,
  // P = a0 - a2 + a4 ..., Q = a1 - a3 + a5 ...; the series stops where its
  // terms stop falling.
  const double mu = 4.0 * nu * nu;
  double p = 1, qq = 0, a = 1;
  for (int k = 1; k < 200; ++k) {
    const double next =
        a * (mu - (2.0 * k - 1) * (2.0 * k - 1)) / (8.0 * k * x);
    if (std::fabs(next) >= std::fabs(a) || std::fabs(next) < 1e-18) break;
    a = next;
    const double sign = (k / 2) % 2 == 0 ? 1.0 : -1.0;
    if (k % 2 == 0) {
      p += sign * a;
    } else {
      qq += sign * a;
    }
  }
  const double chi = x - (2 * nu + 1) * 0.25 * std::numbers::pi;
  return std::sqrt(2 / (std::numbers::pi * x)) *
         (p * std::cos(chi) - qq * std::sin(chi));
}

}  // namespace

double preciseBesselJ0(double x) { return besselJ(0, std::fabs(x)); }

double preciseBesselJ1(double x) {
  return x < 0 ? -besselJ(1, -x) : besselJ(1, x);
}

}  // namespace ringfocus
