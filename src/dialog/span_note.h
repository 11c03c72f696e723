// The note that a table or export has rows off the reflector it describes:
// the subreflector spans diameters 0 to Ds, the main reflector Ds to D.
#pragma once

#include <string>

#include "io/console.h"

namespace ringfocus {

// How a table shows a diameter: one of its fields, exactly its width.
using DiameterField = std::string (*)(float diameter);

// Rows from diameter `first` to `last` (either order) that reach outside
// lo..hi by more than rounding: writes " Note: the reflector spans
// diameters <lo> to <hi>; rows outside are not on it" to the console, the
// diameters as `field` shows them without leading blanks.
void noteRowsOffReflector(Console& console, float lo, float hi, float first,
                          float last, DiameterField field);

}  // namespace ringfocus
