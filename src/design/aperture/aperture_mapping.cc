#include "design/aperture/aperture_mapping.h"

#include "design/aperture/ray_mapping.h"
#include "design/fresh_peak.h"

namespace ringfocus {

void mapApertureGrid(DesignState& state) {
  state.apertureMap =
      buildRayMapping(state.focalLength, state.axisOffset, state.axisTilt,
                      state.eccentricity, state.ellipse2c, state.feedHalfAngle);

  float gmax = kFreshPeak;
  for (int i = 0; i < kApertureSamples; ++i) {
    state.apertureRadius[i] =
        static_cast<float>(i) * state.mainDiameter / 400.0f;
    const MappedRadius mapped =
        lookUpRadius(state.apertureMap, state.apertureRadius[i]);
    state.apertureFeedAngle[i] = mapped.feedAngle;
    state.spreadFactor[i] = mapped.spreadFactor;
    if (state.spreadFactor[i] > gmax) gmax = state.spreadFactor[i];
  }
  for (float& g : state.spreadFactor) g = g / gmax;
}

}  // namespace ringfocus
