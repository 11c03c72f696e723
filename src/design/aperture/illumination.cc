/*
 * Turns a feed pattern and a mapped aperture into amplitudes and losses in dB. The feed is first
 * resolved at the mapping's rim half-angle; its amplitude at each radius's feed angle, times the
 * ray-tube factor, gives the table from which the taper loss is taken, while spillover and rim
 * level come from the pattern itself. Single designs and sweep rows both go through feedLosses,
 * which fills a table its caller supplies.
 */
#include "design/aperture/illumination.h"

#include "design/aperture/aperture_table.h"
#include "design/aperture/taper_loss.h"

namespace ringfocus {
namespace {

// One loop per form, calling the form's amplitude directly.
template <class Form>
void illuminateWith(const ApertureMapping& mapping, const Form& feed,
                    ApertureTable& amplitude) {
  float amax = 0.0f;
  for (int i = 0; i < kApertureSamples; ++i) {
    // Where no ray arrives (factor 0) the feed pattern is not evaluated: the
    // extrapolated angle there may make its power NaN.
    const float g = mapping.spreadFactor[i];
    const float a =
        g == 0.0f ? 0.0f : feed.amplitude(mapping.apertureFeedAngle[i]) * g;
    amplitude[i] = a;
    if (a > amax) amax = a;
  }
  for (float& a : amplitude) a = a / amax;
}

}  // namespace

void illuminate(const ApertureMapping& mapping, const FeedPattern& feed,
                ApertureTable& amplitude) {
  feed.on(mapping.rimHalfAngle)
      .visit(FeedForms{
          [](const EdgeTaperFeed&) {},  // resolved by `on`
          [&](const auto& form) { illuminateWith(mapping, form, amplitude); }});
}

float apertureTaperLoss(const ApertureMapping& mapping,
                        const ApertureTable& amplitude) {
  return taperLossDb(mapping.apertureRadius, amplitude, kApertureSamples);
}

FeedLosses feedLosses(const ApertureMapping& mapping, const FeedPattern& feed,
                      ApertureTable& amplitude) {
  const FeedPattern pattern = feed.on(mapping.rimHalfAngle);
  FeedLosses losses{};
  losses.spillover = pattern.spilloverDb(mapping.rimHalfAngle);
  // Fills the table that the taper loss on the next line reads, so the two cannot change places.
  illuminate(mapping, pattern, amplitude);
  losses.taper = apertureTaperLoss(mapping, amplitude);
  losses.rimLevelDb = pattern.rimLevelDb(mapping.rimHalfAngle);
  if (const CosHalfAngleFeed* cosN = pattern.cosHalfAngle()) {
    losses.beamwidth = cosN->beamwidth;
    losses.level = cosN->level;
  }
  return losses;
}

ApertureIllumination illuminationOf(const ApertureMapping& mapping,
                                    const FeedPattern& feed) {
  // Resolved before the exponent is read, so the exponent belongs to the form the losses are
  // computed for.
  const FeedPattern pattern = feed.on(mapping.rimHalfAngle);
  const CosHalfAngleFeed* cosN = pattern.cosHalfAngle();
  ApertureIllumination lit;
  lit.feedExponent = cosN ? cosN->exponent : 0.0f;
  const FeedLosses losses = feedLosses(mapping, pattern, lit.apertureAmplitude);
  lit.spilloverLossDb = losses.spillover;
  lit.taperLossDb = losses.taper;
  return lit;
}

// The two numbers swap roles: kBeamwidth with fixed 10 and value 60, and kLevel with fixed 60 and
// value 10, give the same feed.
FeedPattern sweepFeed(SweepMode mode, float fixed, float value) {
  return mode == SweepMode::kBeamwidth
             ? FeedPattern::cosHalfAngle(value, fixed)
             : FeedPattern::cosHalfAngle(fixed, value);
}

SweepRow sweepRow(const ApertureMapping& mapping, float value,
                  const FeedPattern& feed, ApertureTable& amplitude) {
  const CosHalfAngleFeed* cosN = feed.cosHalfAngle();
  const FeedLosses losses = feedLosses(mapping, feed, amplitude);
  SweepRow row{};
  row.value = value;
  row.exponent = cosN ? cosN->exponent : 0.0f;
  row.spillover = losses.spillover;
  row.taper = losses.taper;
  // Losses in dB add where power fractions multiply: -0.018 and -1.633 make -1.651.
  row.total = row.spillover + row.taper;
  return row;
}

}  // namespace ringfocus
