// Amplitude taper loss of a circularly symmetric aperture distribution,
// integrated on unevenly spaced radii.
#pragma once

#include <cstdint>
#include <span>

namespace ringfocus {

// Integral of y over x from n samples (the first n of both spans, at
// most their length), exact for quadratics on any spacing: pairs of
// intervals take the two-panel trapezoid corrected by its h^3 error term,
// whose constant comes from the one-panel trapezoid over the pair (Simpson's
// rule on equal spacing). An interval left over at the end reuses the last
// pair's constant. Two samples give the trapezoid, fewer give 0.
float integrateUneven(std::span<const float> x, std::span<const float> y,
                      std::int32_t n);

// Taper loss in dB, 10 log10 of 2 (int |A| r dr)^2 / (a^2 int A^2 r
// dr), over the full circle of radius a = the largest x; samples of zero
// amplitude count in the area. All-zero amplitude gives NaN.
float taperLossDb(std::span<const float> x, std::span<const float> y,
                  std::int32_t n);

}  // namespace ringfocus
