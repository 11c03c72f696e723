// The aperture section of the report: its heading, each evaluated feed
// with its losses, and the loss sweeps over beamwidth or level.
#pragma once

#include "io/layout.h"

namespace ringfocus::report {

struct FeedLines {
  // After an empty line.
  Layout apertureHeading{R"(" Aperture distribution calculations")"};
  Layout feed{R"(" Feed Beamwidth: ", F8.2, " Level (dB): ", F8.2)"};
  Layout spillover{R"(" Spillover Loss dB = ", F8.3)"};
  Layout taper{R"(" Amplitude Taper   = ", F8.3)"};
};
const FeedLines& feedLines();

// A sweep is headed, after an empty line, by the value held fixed and the
// columns; each row holds the varied value, spillover, taper and total.
struct SweepLines {
  Layout levelHeading{R"(" Beamwidth level dB = ", F8.2)"};  // over beamwidth
  Layout levelColumns{R"(" Beamwidth  Spillover  Taper Loss   Total")"};
  Layout beamwidthHeading{R"(" Beamwidth = ", F8.2)"};  // over level
  Layout beamwidthColumns{R"(" Edge Taper Spillover  Taper Loss   Total")"};
  Layout row{"F8.2, F11.3, F12.3, F10.3"};
};
const SweepLines& sweepLines();

}  // namespace ringfocus::report
