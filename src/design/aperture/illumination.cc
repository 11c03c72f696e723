#include "design/aperture/illumination.h"

#include "design/aperture/taper_loss.h"

namespace ringfocus {
namespace {

// One loop per form, calling the form's amplitude directly.
template <class Form>
void illuminateWith(const DesignState& state, const Form& feed,
                    ApertureTable& amplitude) {
  float amax = 0.0f;
  for (int i = 0; i < kApertureSamples; ++i) {
    // Where no ray arrives (factor 0) the feed pattern is not evaluated: the
    // extrapolated angle there may make its power NaN.
    const float g = state.spreadFactor[i];
    const float a =
        g == 0.0f ? 0.0f : feed.amplitude(state.apertureFeedAngle[i]) * g;
    amplitude[i] = a;
    if (a > amax) amax = a;
  }
  for (float& a : amplitude) a = a / amax;
}

}  // namespace

void illuminate(const DesignState& state, const FeedPattern& feed,
                ApertureTable& amplitude) {
  feed.on(state.feedHalfAngle)
      .visit(FeedForms{
          [](const EdgeTaperFeed&) {},  // resolved by `on`
          [&](const auto& form) { illuminateWith(state, form, amplitude); }});
}

float apertureTaperLoss(const DesignState& state,
                        const ApertureTable& amplitude) {
  return taperLossDb(state.apertureRadius, amplitude, kApertureSamples);
}

FeedLosses feedLosses(const DesignState& state, const FeedPattern& feed,
                      ApertureTable& amplitude) {
  const FeedPattern pattern = feed.on(state.feedHalfAngle);
  FeedLosses losses{};
  losses.spillover = pattern.spilloverDb(state.feedHalfAngle);
  illuminate(state, pattern, amplitude);
  losses.taper = apertureTaperLoss(state, amplitude);
  losses.rimLevelDb = pattern.rimLevelDb(state.feedHalfAngle);
  if (const CosHalfAngleFeed* cosN = pattern.cosHalfAngle()) {
    losses.beamwidth = cosN->beamwidth;
    losses.level = cosN->level;
  }
  return losses;
}

void evaluateFeedLosses(DesignState& state, const FeedPattern& feed) {
  const FeedPattern pattern = feed.on(state.feedHalfAngle);
  const CosHalfAngleFeed* cosN = pattern.cosHalfAngle();
  state.feedExponent = cosN ? cosN->exponent : 0.0f;
  const FeedLosses losses = feedLosses(state, pattern, state.apertureAmplitude);
  state.spilloverLossDb = losses.spillover;
  state.taperLossDb = losses.taper;
}

FeedPattern sweepFeed(SweepMode mode, float fixed, float value) {
  return mode == SweepMode::kBeamwidth
             ? FeedPattern::cosHalfAngle(value, fixed)
             : FeedPattern::cosHalfAngle(fixed, value);
}

SweepRow sweepRow(const DesignState& state, float value,
                  const FeedPattern& feed, ApertureTable& amplitude) {
  const CosHalfAngleFeed* cosN = feed.cosHalfAngle();
  const FeedLosses losses = feedLosses(state, feed, amplitude);
  SweepRow row{};
  row.value = value;
  row.exponent = cosN ? cosN->exponent : 0.0f;
  row.spillover = losses.spillover;
  row.taper = losses.taper;
  row.total = row.spillover + row.taper;
  return row;
}

}  // namespace ringfocus
