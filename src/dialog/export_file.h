// What the Ticra and CHAMP exports share: naming and opening the export file,
// and the points typed as start diameter, stop diameter and point count.
#pragma once

#include <memory>

#include "dialog/dialog.h"
#include "dialog/span_note.h"
#include "io/console.h"
#include "io/line_sink.h"
#include "report/point_range.h"

namespace ringfocus {

// Asks " Enter output file " and opens the file (asked again at a terminal
// while it cannot be opened), keeping the name in memory.exportFileName
// (blank-padded to at least 70 characters). Open failures from a file or a
// pipe throw FatalFault.
std::unique_ptr<LineFile> openExportFile(Dialog& dialog);

// Asks " Enter diameter  start,stop,# ", again after " At most 1000000 rows"
// while the count exceeds kMaxTableRows. What an answer leaves empty keeps
// its value from the last export's range, kept in `kept`.
PointRange readPointRange(Console& console, DialogMemory::Ranges& kept);

// The console note when the points reach outside the diameters lo..hi of
// the reflector exported, shown as `field` shows a diameter.
void notePointsOffReflector(Console& console, const PointRange& range, float lo,
                            float hi, DiameterField field);

}  // namespace ringfocus
