// The aperture illuminated by a feed pattern through the mapped geometry,
// its losses, and one row of the loss sweep.
#pragma once

#include <cstdint>

#include "design/aperture/aperture_mapping.h"
#include "design/aperture/aperture_table.h"
#include "design/feed/feed_pattern.h"

namespace ringfocus {

// amplitude = feed.amplitude(apertureFeedAngle) * spreadFactor (0 where the
// factor is 0), normalised to a largest value of 1, with the feed resolved
// at the mapping's rim half-angle.
void illuminate(const ApertureMapping& mapping, const FeedPattern& feed,
                ApertureTable& amplitude);

// Taper loss in dB of an amplitude on the mapping's aperture radii.
float apertureTaperLoss(const ApertureMapping& mapping,
                        const ApertureTable& amplitude);

struct FeedLosses {
  float spillover = 0;   // dB, past the rim half-angle feedHalfAngle
  float taper = 0;       // dB, of the illuminated aperture
  float rimLevelDb = 0;  // the feed's level at the rim half-angle, dB
  // The dialog's feed for this design (the cos^n(theta/2) forms), else 0.
  float beamwidth = 0, level = 0;
};

// The losses of `feed` through the mapping, the feed resolved at its rim
// half-angle; its aperture amplitude goes to `amplitude`.
FeedLosses feedLosses(const ApertureMapping& mapping, const FeedPattern& feed,
                      ApertureTable& amplitude);

// What a feed makes of a mapped aperture.
struct ApertureIllumination {
  float feedExponent = 0;  // n of a cos^n(theta/2) feed, 0 for other forms
  float spilloverLossDb = 0;
  float taperLossDb = 0;
  ApertureTable apertureAmplitude{};  // largest 1
};

// The illumination of the mapped aperture by `feed`.
ApertureIllumination illuminationOf(const ApertureMapping& mapping,
                                    const FeedPattern& feed);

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
// to `amplitude`.
SweepRow sweepRow(const ApertureMapping& mapping, float value,
                  const FeedPattern& feed, ApertureTable& amplitude);

}  // namespace ringfocus
