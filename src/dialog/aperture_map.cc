/*
 * Prints the aperture heading by running one callback per sink, then overwrites the remembered
 * mapping with one computed from the dialog's current geometry.
 */
#include "dialog/aperture_map.h"

#include "design/aperture/aperture_mapping.h"
#include "dialog/both_sinks.h"
#include "report/feed_lines.h"

namespace ringfocus {

void mapAperture(Dialog& dialog) {
  reportThenConsole(dialog, [](LineSink& sink) {
    sink.line("");
    writeLayout(sink, report::feedLines().apertureHeading);
  });
  dialog.memory.mapping = apertureMappingOf(dialog.geometry);
}

}  // namespace ringfocus
