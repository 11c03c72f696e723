// The subreflector machining table: depth below the subreflector's top
// against diameter, to the report file and the console.
#pragma once

#include "dialog/dialog.h"

namespace ringfocus {

// Once the table is chosen (designOutputs), asks the range " Enter diameter
// start,stop,step " (again after " At most 1000000 rows" for a longer one);
// then writes the header to the report and the console,
// and each row (diameter F10.3, depth F9.3) to the console and the report.
// Depth is the subProfile height minus subTopHeight: 0 at the top, negative
// below it.
void machiningTable(Dialog& dialog);

}  // namespace ringfocus
