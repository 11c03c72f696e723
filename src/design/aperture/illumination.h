// The aperture illuminated by a cos^n(theta/2) feed through the mapped
// geometry, its losses, and one row of the loss sweep.
#pragma once

#include <cstdint>

#include "design/design_state.h"

namespace ringfocus {

// amplitude = cos(apertureFeedAngle/2)^exponent * spreadFactor (0 where the
// factor is 0), normalised to a largest value of 1; reads only the state's
// aperture grid.
void illuminate(const DesignState& state, float exponent,
                ApertureTable& amplitude);

// illuminate() of the state's feedExponent into its apertureAmplitude.
void illuminateAperture(DesignState& state);

// Taper loss in dB of an amplitude on the state's aperture radii.
float apertureTaperLoss(const DesignState& state,
                        const ApertureTable& amplitude);

// The feed evaluation: from feedBeamwidth and beamwidthLevel, sets
// feedExponent, spilloverLossDb, apertureAmplitude and taperLossDb.
void evaluateFeedLosses(DesignState& state);

enum class SweepMode : std::int32_t { kBeamwidth = 1, kLevel = 2 };

struct SweepRow {
  float value;     // the beamwidth or level of the row
  float exponent;  // of the row's feed
  float spillover;
  float taper;
  float total;
};

// One row of the loss sweep: the feed of beamwidth `value` at level `fixed`
// (kBeamwidth) or of beamwidth `fixed` at level `value` (kLevel). Its
// amplitude goes to `amplitude`; the state is only read.
SweepRow sweepRow(const DesignState& state, SweepMode mode, float fixed,
                  float value, ApertureTable& amplitude);

}  // namespace ringfocus
