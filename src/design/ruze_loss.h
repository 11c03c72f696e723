// The surface-accuracy loss of a reflector antenna: Ruze's rule for a
// surface of random errors, uncorrelated beyond a small patch.
#pragma once

#include <cmath>
#include <numbers>

namespace ringfocus {

// The gain lost to a surface of rms error `sigma` (normal to the surface,
// same unit as the wavelength), in dB: 10 log10(exp(-(4 pi sigma /
// lambda)^2)), written as -10 x^2 / ln 10 so that a very rough surface
// does not underflow the exponential.
inline double ruzeLossDb(double sigma, double wavelength) {
  const double x = 4.0 * std::numbers::pi * sigma / wavelength;
  return -10.0 * x * x / std::log(10.0);
}

}  // namespace ringfocus
