#include "design/pattern/pattern_rows.h"

#include <cmath>

#include "design/units.h"

namespace ringfocus {
namespace {

constexpr float kFloorDb = -240.0f;
constexpr float kFloorRatio = 1e-12f;

}  // namespace

float wavelengthOf(float frequencyGHz, float metresPerUnit) {
  return kSpeedOfLight / (frequencyGHz * metresPerUnit);
}

float directivityDb(const DesignState& state) {
  const float ka = kPi * state.mainDiameter / state.wavelength;
  return 10.0f * std::log10(ka * ka) + state.spilloverLossDb +
         state.taperLossDb;
}

float uSpaceIntegral(const NormalisedAperture& grid,
                     const ApertureTable& amplitude, float u) {
  return radiationIntegral(grid, amplitude, kPi * std::fabs(u));
}

float uSpaceLevelDb(float integral, float peak) {
  const float ratio = std::fabs(integral / peak);
  float level = kFloorDb;
  if (ratio > kFloorRatio) level = 20.0f * std::log10(ratio);
  return level;
}

AngularPattern angularPattern(const DesignState& state, bool normalized) {
  AngularPattern pattern;
  pattern.grid = normaliseAperture(state.apertureRadius);
  pattern.boresightNorm =
      1.0f / boresightIntegral(pattern.grid, state.apertureAmplitude);
  pattern.aperture = state.mainDiameter * kPi;
  pattern.wavelength = state.wavelength;
  pattern.directivityDb = state.directivityDb;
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
