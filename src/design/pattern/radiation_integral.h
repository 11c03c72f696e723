// The radiation integral of a circularly symmetric aperture: the integral
// over the normalised radius rho of A(rho) J0(u rho) rho, by Simpson's rule
// on the 201 aperture samples.
#pragma once

#include "design/aperture/aperture_table.h"

namespace ringfocus {

// The normalised radii rho_j = r_j / r_201 and the step h = (r_2 - r_1) /
// r_201 of one aperture grid; fixed for a whole table, so formed once.
struct NormalisedAperture {
  ApertureTable rho{};
  float step = 0;
};

NormalisedAperture normaliseAperture(const ApertureTable& radius);

// Simpson's rule over J0(u rho_j) A_j rho_j at the 201 samples.
float radiationIntegral(const NormalisedAperture& grid,
                        const ApertureTable& amplitude, float u);

// The on-axis integral: Simpson's rule over rho_j A_j.
float boresightIntegral(const NormalisedAperture& grid,
                        const ApertureTable& amplitude);

}  // namespace ringfocus
