#include "dialog/aperture_map.h"

#include "design/aperture/aperture_mapping.h"
#include "dialog/both_sinks.h"

namespace ringfocus {

void mapAperture(Dialog& dialog) {
  reportThenConsole(dialog, [](LineSink& sink) {
    sink.line("");
    sink.line(" Aperture distribution calculations");
  });
  mapApertureGrid(dialog.state);
}

}  // namespace ringfocus
