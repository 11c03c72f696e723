// U-space and angular far-field patterns with the directivity, after each
// feed evaluation.
#pragma once

#include <cstdint>

#include "dialog/dialog.h"

namespace ringfocus {

// The wavelength divides by the frequency: zero or less, or not finite, is
// refused with this message; nullptr otherwise.
const char* refuseFrequency(float frequency);

// A pattern row costs about 1.5 us: blocks of at least 64 rows make a
// worker's turn long against taking it, and a worker for every 512 rows
// (0.8 ms) repays starting it; tables of fewer than 1024 rows stay on the
// calling thread.
inline constexpr std::int64_t kPatternBlockRows = 64;
inline constexpr std::int64_t kPatternRowsPerWorker = 512;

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
