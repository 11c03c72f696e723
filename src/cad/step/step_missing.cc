// STEP in a build without Open CASCADE.
#include "cad/step/step_model.h"
#include "io/fatal.h"

namespace ringfocus {

bool stepAvailable() { return false; }

void writeStep(const CadModel&, std::string_view, const StepHeader&,
               const std::string& path) {
  throw FatalFault(kStepMissing, path);
}

}  // namespace ringfocus
