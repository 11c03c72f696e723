// The values of the pattern tables: the directivity, a U-space row and an
// angular row, from an aperture distribution.
#pragma once

#include <cstdint>

#include "design/aperture/aperture_table.h"
#include "design/pattern/radiation_integral.h"

namespace ringfocus {

// A pattern row costs about 1.5 us: blocks of at least 64 rows make a
// worker's turn long against taking it, and a worker for every 512 rows
// (0.8 ms) repays starting it; tables of fewer than 1024 rows stay on the
// calling thread.
inline constexpr std::int64_t kPatternBlockRows = 64;
inline constexpr std::int64_t kPatternRowsPerWorker = 512;

// Free-space wavelength in the user's length unit: 0.2997925 m/ns divided
// by the frequency in GHz and the unit's metre factor.
float wavelengthOf(float frequencyGHz, float metresPerUnit);

// The full circle of diameter D at the wavelength (both in the user's unit)
// times the spillover and taper efficiencies, in dB. The taper loss already
// counts the subreflector's shadow (zero amplitude inside Ds/2), so the area
// is that of the whole circle.
float directivityDb(float mainDiameter, float wavelength, float spilloverLossDb,
                    float taperLossDb);

// The floor of every pattern level: -240 dB, a field ratio of 1e-12.
inline constexpr double kPatternFloorRatio = 1e-12;

// U-space: the radiation integral at pi |u|, and its level in dB relative
// to `peak`, floored at -240 dB (at ratios of 1e-12 and below).
float uSpaceIntegral(const NormalisedAperture& grid,
                     const ApertureTable& amplitude, float u);
float uSpaceLevelDb(float integral, float peak);

// What every row of one angular table shares.
struct AngularPattern {
  NormalisedAperture grid;
  float boresightNorm = 0;  // 1 / the on-axis integral
  float aperture = 0;       // pi D
  float wavelength = 0;
  float directivityDb = 0;
  bool normalized = false;  // relative to boresight, else to isotropic
};

// The angular pattern of `amplitude` on the aperture radii of a reflector
// of diameter D at the wavelength, with the directivity it is added to when
// not normalized.
AngularPattern angularPattern(const ApertureTable& apertureRadius,
                              const ApertureTable& amplitude,
                              float mainDiameter, float wavelength,
                              float directivityDb, bool normalized);

// The level in dB at theta degrees off the axis.
float angularLevelDb(const AngularPattern& pattern,
                     const ApertureTable& amplitude, float theta);

}  // namespace ringfocus
