// STEP in a build without Open CASCADE.
#include "cad/step/step_model.h"
#include "io/fatal.h"

namespace ringfocus {

const char* const kStepMissing =
    "STEP needs Open CASCADE: apt-get install libocct-data-exchange-dev "
    "libocct-modeling-algorithms-dev libtbb-dev, and build again";

bool stepAvailable() { return false; }

void writeStep(const CadModel&, std::string_view, const StepHeader&,
               const std::string& path) {
  throw FatalFault(kStepMissing, path);
}

}  // namespace ringfocus
