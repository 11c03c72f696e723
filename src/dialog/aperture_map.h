// Mapping feed angles onto aperture radii by ray tracing.
#pragma once

#include "dialog/dialog.h"

namespace ringfocus {

// Writes the heading " Aperture distribution calculations" (after an empty
// line) to the report and then the console, and maps the latest design's
// aperture into the dialog's memory. Asks nothing.
void mapAperture(Dialog& dialog);

}  // namespace ringfocus
