#include "design/aperture/illumination.h"

#include <cmath>

#include "design/aperture/feed_model.h"
#include "design/aperture/taper_loss.h"

namespace ringfocus {

void illuminate(const DesignState& state, float exponent,
                ApertureTable& amplitude) {
  float amax = 0.0f;
  for (int i = 0; i < kApertureSamples; ++i) {
    // Where no ray arrives (factor 0) the feed pattern is not evaluated: the
    // extrapolated angle there may make its power NaN.
    const float g = state.spreadFactor[i];
    const float a =
        g == 0.0f
            ? 0.0f
            : std::pow(std::cos(state.apertureFeedAngle[i] / 2.0f), exponent) *
                  g;
    amplitude[i] = a;
    if (a > amax) amax = a;
  }
  for (float& a : amplitude) a = a / amax;
}

void illuminateAperture(DesignState& state) {
  illuminate(state, state.feedExponent, state.apertureAmplitude);
}

float apertureTaperLoss(const DesignState& state,
                        const ApertureTable& amplitude) {
  return TAPERL(state.apertureRadius, amplitude, kApertureSamples);
}

void evaluateFeedLosses(DesignState& state) {
  state.feedExponent = PATEXP(state.feedBeamwidth, state.beamwidthLevel, 1);
  state.spilloverLossDb =
      spilloverLoss(state.feedExponent, state.feedHalfAngle);
  illuminateAperture(state);
  state.taperLossDb = apertureTaperLoss(state, state.apertureAmplitude);
}

SweepRow sweepRow(const DesignState& state, SweepMode mode, float fixed,
                  float value, ApertureTable& amplitude) {
  SweepRow row{};
  row.value = value;
  row.exponent = mode == SweepMode::kBeamwidth ? PATEXP(value, fixed, 1)
                                               : PATEXP(fixed, value, 1);
  row.spillover = spilloverLoss(row.exponent, state.feedHalfAngle);
  illuminate(state, row.exponent, amplitude);
  row.taper = apertureTaperLoss(state, amplitude);
  row.total = row.spillover + row.taper;
  return row;
}

}  // namespace ringfocus
