#include "design/aperture/aperture_mapping.h"

#include "design/aperture/ray_mapping.h"
#include "design/fresh_peak.h"

namespace ringfocus {

void mapApertureGrid(DesignState& state) {
  float unusedTheta = 0;
  float unusedFactor = 0;
  DAGRAD(state.apertureMap, kBuildMapping, state.focalLength, state.axisOffset,
         state.axisTilt, state.eccentricity, state.ellipse2c,
         state.feedHalfAngle, 0.0f, unusedTheta, unusedFactor);

  float gmax = kFreshPeak;
  for (int i = 0; i < kApertureSamples; ++i) {
    state.apertureRadius[i] =
        static_cast<float>(i) * state.mainDiameter / 400.0f;
    DAGRAD(state.apertureMap, kLookUpRadius, state.focalLength,
           state.axisOffset, state.axisTilt, state.eccentricity,
           state.ellipse2c, state.feedHalfAngle, state.apertureRadius[i],
           state.apertureFeedAngle[i], state.spreadFactor[i]);
    if (state.spreadFactor[i] > gmax) gmax = state.spreadFactor[i];
  }
  for (float& g : state.spreadFactor) g = g / gmax;
}

}  // namespace ringfocus
