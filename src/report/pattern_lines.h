// The pattern tables of the report: U-space tables, and angular tables with
// the block of diameter, frequency and directivity before them.
#pragma once

#include "io/layout.h"

namespace ringfocus::report {

struct PatternLines {
  Layout uSpaceColumns{R"(" Sin(Theta)*dia/wavel  Amplitude dB")"};
  Layout uSpaceRow{"F16.4, F16.3"};  // U, level
  // The angular block: the diameter with its unit's three characters.
  Layout mainDiameter{R"(" Main diameter:       ", F9.3, A3)"};
  Layout frequency{R"(" Frequency (GHz):     ", F9.4)"};
  Layout directivity{
      R"(" Directivity:         ", F9.2, " dB without diffraction loss")"};
  // After an empty line, before an absolute (not normalised) table.
  Layout absolute{R"(" Without Diffraction Loss from Finite Subreflector")"};
  // After an empty line.
  Layout angleColumns{R"(" Pattern Angle  Amplitude dB")"};
  Layout angleRow{"F12.4, F13.2"};  // angle in degrees, level
};
const PatternLines& patternLines();

}  // namespace ringfocus::report
