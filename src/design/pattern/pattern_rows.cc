/*
 * Turns radiation integrals over an aperture into decibel levels. For an angular table,
 * angularPattern does the work common to its rows once, and angularLevelDb then evaluates one
 * angle from that result. The amplitude table is not kept in the pattern, so both calls need the
 * same one, or the boresight normalisation no longer fits.
 */
#include "design/pattern/pattern_rows.h"

#include <cmath>

#include "design/aperture/aperture_table.h"
#include "design/units.h"

namespace ringfocus {
namespace {

// The two belong together: 20 log10(1e-12) is -240, so the level meets the floor without a step.
constexpr float kFloorDb = -240.0f;
constexpr float kFloorRatio = 1e-12f;

}  // namespace

float wavelengthOf(float frequencyGHz, float metresPerUnit) {
  return kSpeedOfLight / (frequencyGHz * metresPerUnit);
}

float directivityDb(float mainDiameter, float wavelength, float spilloverLossDb,
                    float taperLossDb) {
  // With a diameter of 100 wavelengths ka is 314.16, giving 49.94 dB before the losses, which are
  // added and so must come in as negative decibels.
  const float ka = kPi * mainDiameter / wavelength;
  return 10.0f * std::log10(ka * ka) + spilloverLossDb + taperLossDb;
}

float uSpaceIntegral(const NormalisedAperture& grid,
                     const ApertureTable& amplitude, float u) {
  return radiationIntegral(grid, amplitude, kPi * std::fabs(u));
}

float uSpaceLevelDb(float integral, float peak) {
  const float ratio = std::fabs(integral / peak);
  float level = kFloorDb;
  // Zero and NaN ratios fail this test and keep the floor, so log10 never sees them.
  if (ratio > kFloorRatio) level = 20.0f * std::log10(ratio);
  return level;
}

AngularPattern angularPattern(const ApertureTable& apertureRadius,
                              const ApertureTable& amplitude,
                              float mainDiameter, float wavelength,
                              float directivityDb, bool normalized) {
  AngularPattern pattern;
  pattern.grid = normaliseAperture(apertureRadius);
  pattern.boresightNorm = 1.0f / boresightIntegral(pattern.grid, amplitude);
  pattern.aperture = mainDiameter * kPi;
  pattern.wavelength = wavelength;
  pattern.directivityDb = directivityDb;
  pattern.normalized = normalized;
  return pattern;
}

float angularLevelDb(const AngularPattern& pattern,
                     const ApertureTable& amplitude, float theta) {
  const float u = (pattern.aperture * std::sin(std::fabs(theta * kDegree))) /
                  pattern.wavelength;
  const float p = radiationIntegral(pattern.grid, amplitude, u);
  float level = 20.0f * std::log10(std::fabs(p * pattern.boresightNorm));
  if (!pattern.normalized) level = pattern.directivityDb + level;
  return level;
}

}  // namespace ringfocus
