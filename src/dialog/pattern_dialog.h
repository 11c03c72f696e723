// U-space and angular far-field patterns with the directivity, after each
// feed evaluation.
#pragma once

#include <cstdint>

#include "design/input_rules.h"
#include "dialog/dialog.h"

namespace ringfocus {

// Asks " U-space pattern? "; false for anything but yes. Otherwise reads a
// U range (at most 2001 rows; asked again beyond), computes every row,
// raising uPeak to the largest |integral|, and then writes the heading
// (console, then report) and the rows (report, then console) in dB relative
// to uPeak, floored at -240 dB. Returns true.
bool runUSpacePattern(Dialog& dialog);

// Asks " Find pattern? "; false for anything but yes. Otherwise reads the
// frequency and length unit (asked again outside 1 to 4), reports the
// directivity, reads an angle range (at most kMaxTableRows rows) and whether
// to normalise, and writes the angular table row by row (console, then
// report). Returns true.
bool runAnglePattern(Dialog& dialog);

}  // namespace ringfocus
