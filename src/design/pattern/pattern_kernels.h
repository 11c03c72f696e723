// The two numerical kernels of the far-field patterns: Bessel J0 of a real
// argument and Simpson's rule on equally spaced samples.
#pragma once

#include <cstdint>
#include <span>

namespace ringfocus {

// J0(x) from a rational approximation below |x| = 8 and the
// asymptotic form from 8 on, with double-precision coefficients; the result
// is rounded to single precision. A NaN argument gives NaN.
float besselJ0(float x);

// besselJ0 of every x[i] into j0[i] (up to the shorter of the two), with the
// same values as one call per element. Runs of arguments on the same branch
// are evaluated in loops the compiler can vectorise; the radiation integral's
// arguments grow along the radius and so form at most three runs.
void besselJ0(std::span<const float> x, std::span<float> j0);

// Integral of f[0..count-1] sampled at spacing `step`, Simpson's rule
// for an odd count, the trapezoidal rule over all intervals for an even one.
// Count 1 gives 0; a count below 1 (outside the rule) gives 0, and a count
// beyond the samples is cut to their number.
float simpsonIntegral(std::span<const float> f, std::int32_t count, float step);

}  // namespace ringfocus
