/*
 * Forms the integrand of each aperture integral sample by sample and passes it to Simpson's rule,
 * on a grid that has to be normalised before either integral is taken.
 */
#include "design/pattern/radiation_integral.h"

#include "design/pattern/pattern_kernels.h"

namespace ringfocus {

NormalisedAperture normaliseAperture(const ApertureTable& radius) {
  NormalisedAperture grid;
  // The last radius is the divisor, so it must not be zero. The step comes from the first two
  // samples alone, which requires even spacing: radii 0 to 10 in steps of 0.05 give a step of
  // 0.005.
  const float outer = radius[kApertureSamples - 1];
  grid.step = (radius[1] - radius[0]) / outer;
  for (int j = 0; j < kApertureSamples; ++j) grid.rho[j] = radius[j] / outer;
  return grid;
}

float radiationIntegral(const NormalisedAperture& grid,
                        const ApertureTable& amplitude, float u) {
  ApertureTable argument;
  for (int j = 0; j < kApertureSamples; ++j) argument[j] = u * grid.rho[j];
  // Separate arrays: the vectorised loops fall back to scalar code when
  // input and output overlap.
  ApertureTable integrand;
  besselJ0(argument, integrand);
  for (int j = 0; j < kApertureSamples; ++j) {
    integrand[j] = integrand[j] * amplitude[j] * grid.rho[j];
  }
  return simpsonIntegral(integrand, kApertureSamples, grid.step);
}

float boresightIntegral(const NormalisedAperture& grid,
                        const ApertureTable& amplitude) {
  ApertureTable integrand;
  for (int j = 0; j < kApertureSamples; ++j) {
    integrand[j] = grid.rho[j] * amplitude[j];
  }
  return simpsonIntegral(integrand, kApertureSamples, grid.step);
}

}  // namespace ringfocus
