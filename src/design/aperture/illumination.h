// The aperture illuminated by a feed pattern through the mapped geometry,
// its losses, and one row of the loss sweep.
#pragma once

#include <cstdint>

#include "design/design_state.h"
#include "design/feed/feed_pattern.h"

namespace ringfocus {

// amplitude = feed.amplitude(apertureFeedAngle) * spreadFactor (0 where the
// factor is 0), normalised to a largest value of 1, with the feed resolved
// at the state's rim half-angle; reads only the state's aperture grid.
void illuminate(const DesignState& state, const FeedPattern& feed,
                ApertureTable& amplitude);

// Taper loss in dB of an amplitude on the state's aperture radii.
float apertureTaperLoss(const DesignState& state,
                        const ApertureTable& amplitude);

struct FeedLosses {
  float spillover = 0;   // dB, past the rim half-angle feedHalfAngle
  float taper = 0;       // dB, of the illuminated aperture
  float rimLevelDb = 0;  // the feed's level at the rim half-angle, dB
  // The dialog's feed for this design (the cos^n(theta/2) forms), else 0.
  float beamwidth = 0, level = 0;
};

// The losses of `feed` on the state's design, the feed resolved at its rim
// half-angle; its aperture amplitude goes to `amplitude`, the state is only
// read.
FeedLosses feedLosses(const DesignState& state, const FeedPattern& feed,
                      ApertureTable& amplitude);

// The feed evaluation: sets spilloverLossDb, apertureAmplitude and
// taperLossDb, and feedExponent to the exponent of a cos^n(theta/2) feed (0
// for a feed of another form).
void evaluateFeedLosses(DesignState& state, const FeedPattern& feed);

enum class SweepMode : std::int32_t { kBeamwidth = 1, kLevel = 2 };

// The cos^n(theta/2) feed of one sweep row: beamwidth `value` at level
// `fixed` (kBeamwidth) or beamwidth `fixed` at level `value` (kLevel).
FeedPattern sweepFeed(SweepMode mode, float fixed, float value);

struct SweepRow {
  float value;     // the beamwidth or level of the row
  float exponent;  // of the row's feed
  float spillover;
  float taper;
  float total;
};

// One row of the loss sweep: the losses of `feed`, the row's feed for
// `value`; exponent 0 unless it is a cos^n(theta/2) feed. Its amplitude goes
// to `amplitude`; the state is only read.
SweepRow sweepRow(const DesignState& state, float value,
                  const FeedPattern& feed, ApertureTable& amplitude);

}  // namespace ringfocus
