// Feed evaluation and the illumination loss sweep.
#pragma once

#include "design/geometry/solved_geometry.h"
#include "dialog/dialog.h"

namespace ringfocus {

// Asks " Aperture distribution with feed? "; false for anything but yes.
// Otherwise shows the subtended angle, reads a beamwidth and level, and
// reports the feed, the spillover and the taper loss (report, then
// console); sets uPeak to -5000 and returns true.
bool evaluateFeed(Dialog& dialog);

// Asks " Illumination losses as function of feed beamwidth? "; on yes,
// reads the mode (1 beamwidth, 2 level; asked again otherwise), the fixed
// value and the range, and writes the loss table to report and console row
// by row.
void sweepIllumination(Dialog& dialog);

}  // namespace ringfocus
