/*
 * Asks at the console for a feed beam and works out how much is lost to spillover and uneven
 * illumination, for one beam or for a table of them. Both paths turn a beamwidth and its level
 * into a feed exponent, then use it for the spillover loss, for the aperture amplitudes and, from
 * those, for the taper loss. They share the dialog state and need the aperture samples to be
 * mapped beforehand.
 */
#include "aperture/feed_dialog.h"

#include <cmath>
#include <cstdint>

#include "aperture/feed_model.h"
#include "aperture/taper_loss.h"
#include "dialog/answers.h"
#include "dialog/layout.h"
#include "dialog/range_answers.h"
#include "dialog/table_rows.h"

namespace ringfocus {
namespace {

constexpr float kRowOffset = 1.4f;
constexpr float kFreshPeak = -5000.0f;

enum SweepMode : std::int32_t { kVaryBeamwidth = 1, kVaryLevel = 2 };

float taperLoss(const DesignState& s) {
  return TAPERL(s.apertureRadius, s.apertureAmplitude, kApertureSamples);
}

// Asks again until the value is 1 or 2, so the caller can treat anything but kVaryBeamwidth as
// kVaryLevel.
std::int32_t readSweepMode(Console& console, std::int32_t& mode) {
  for (;;) {
    console.openLine(" Vary: 1 beamwidth, 2 beamwidth level ");
    readNumbers(console, {&mode});
    if (mode == kVaryBeamwidth || mode == kVaryLevel) return mode;
    console.line(" Enter 1 or 2");
  }
}

}  // namespace

// Reads the exponent from state, so that must be set first. The angle is in radians: a feed angle
// of 60 degrees (1.047) with exponent 2 gives cos(30 degrees)^2 = 0.75 before the spread factor.
// The result is scaled to a peak of 1.
void illuminateAperture(DesignState& state) {
  float amax = 0.0f;
  for (int i = 0; i < kApertureSamples; ++i) {
    const float a = std::pow(std::cos(state.apertureFeedAngle[i] / 2.0f),
                             state.feedExponent) *
                    state.spreadFactor[i];
    state.apertureAmplitude[i] = a;
    if (a > amax) amax = a;
  }
  for (float& a : state.apertureAmplitude) a = a / amax;
}

// Returns false, before any design value is changed, unless the question is answered yes.
bool evaluateFeed(Dialog& dialog) {
  static const Layout kPrompt(R"(" Subreflector subtended angle: ", F8.3, /, )"
                              R"(" Enter beamwidth, level (dB) ", $)");
  static const Layout kFeed(
      R"(" Feed Beamwidth: ", F8.2, " Level (dB): ", F8.2)");
  static const Layout kLosses(
      R"(" Spillover Loss dB = ", F8.3, /, " Amplitude Taper   = ", F8.3)");

  DesignState& s = dialog.state;
  dialog.console.openLine(" Aperture distribution with feed? ");
  if (NYES(dialog.console) != 1) return false;
  write(dialog.console, kPrompt, {2.0f * s.feedHalfAngle / kDegree});
  readNumbers(dialog.console, {&s.feedBeamwidth, &s.beamwidthLevel});

  s.feedExponent = PATEXP(s.feedBeamwidth, s.beamwidthLevel, 1);
  s.spilloverLossDb = spilloverLoss(s.feedExponent, s.feedHalfAngle);
  write(dialog.report, kFeed, {s.feedBeamwidth, s.beamwidthLevel});
  illuminateAperture(s);
  s.taperLossDb = taperLoss(s);
  write(dialog.report, kLosses, {s.spilloverLossDb, s.taperLossDb});
  write(dialog.console, kLosses, {s.spilloverLossDb, s.taperLossDb});
  s.uPeak = kFreshPeak;
  return true;
}

// Each row overwrites feedExponent and the aperture amplitudes in the state, so afterwards they
// hold the last row's values, while the stored spillover and taper losses are not written here.
void sweepIllumination(Dialog& dialog) {
  static const Layout kLevelHeading(
      R"(" Beamwidth level dB = ", F8.2, /, )"
      R"(" Beamwidth  Spillover  Taper Loss   Total")");
  static const Layout kBeamwidthHeading(
      R"(" Beamwidth = ", F8.2, /, )"
      R"(" Edge Taper Spillover  Taper Loss   Total")");
  static const Layout kRow(R"(F8.2, F11.3, F12.3, F10.3)");

  DesignState& s = dialog.state;
  Console& console = dialog.console;
  console.openLine(" Illumination losses as function of feed beamwidth? ");
  if (NYES(console) != 1) return;
  // What an answer leaves empty keeps the value of the last sweep.
  DesignState::Ranges& kept = s.ranges;
  const std::int32_t mode = readSweepMode(console, kept.sweepMode);
  float& sweepBeamwidth = kept.sweepBeamwidth;
  float& start = kept.sweepStart;
  float& stop = kept.sweepStop;
  float& step = kept.sweepStep;
  std::int64_t rows = 0;
  if (mode == kVaryBeamwidth) {
    console.openLine(" Enter beamwdth level dB ");
    // This level is the design's own field, shared with evaluateFeed, whereas the fixed beamwidth
    // of the other mode has a separate one in the kept ranges.
    readNumbers(console, {&s.beamwidthLevel});
    rows = readTableRange(console, " Enter feed beamwidth  start, stop, step ",
                          kRowOffset, kMaxTableRows, start, stop, step);
  } else {
    console.openLine(" Enter beamwidth ");
    readNumbers(console, {&sweepBeamwidth});
    rows = readTableRange(console,
                          " Enter beamwidth level dB  start, stop, step ",
                          kRowOffset, kMaxTableRows, start, stop, step);
  }

  const Layout& heading =
      mode == kVaryBeamwidth ? kLevelHeading : kBeamwidthHeading;
  const float fixed =
      mode == kVaryBeamwidth ? s.beamwidthLevel : sweepBeamwidth;
  for (LineSink* sink : {static_cast<LineSink*>(&dialog.report),
                         static_cast<LineSink*>(&console)}) {
    sink->line("");
    write(*sink, heading, {fixed});
  }

  for (std::int64_t k = 1; k <= rows; ++k) {
    // Computed from the row number rather than by repeated addition, so rounding does not build
    // up: start 60 and step 5 give 70 at k = 3.
    const float value = static_cast<float>(k - 1) * step + start;
    s.feedExponent = mode == kVaryBeamwidth ? PATEXP(value, s.beamwidthLevel, 1)
                                            : PATEXP(sweepBeamwidth, value, 1);
    const float spillover = spilloverLoss(s.feedExponent, s.feedHalfAngle);
    illuminateAperture(s);
    const float taper = taperLoss(s);
    const float total = spillover + taper;
    write(dialog.report, kRow, {value, spillover, taper, total});
    write(console, kRow, {value, spillover, taper, total});
  }
}

}  // namespace ringfocus
