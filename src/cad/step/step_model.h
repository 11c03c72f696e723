// Both reflectors of a CAD model as a STEP file (AP214): each a solid of
// revolution whose faces are surfaces of revolution of the conic arcs
// (rational B-splines) and their copies at the back, bounded by the rims'
// cylinders; the feed's phase centre a named vertex. The file's length unit
// is the design's, and its header is the same on every run.
#pragma once

#include <string>
#include <string_view>

#include "cad/reflector_profiles.h"

namespace ringfocus {

// Whether this build writes STEP (it needs Open CASCADE).
bool stepAvailable();

// What the program says when it cannot: the packages to install.
extern const char* const kStepMissing;

struct StepHeader {
  std::string name;         // the file name recorded in the header
  std::string description;  // a line of the file description
  std::string originatingSystem;
};

// Writes the model to `path` (a file this call creates or replaces; the
// caller stages it). `unit` is "m", "mm", "in" or "ft". FatalFault naming
// `path` when the solids cannot be built or written, or when this build
// has no STEP; std::bad_alloc when memory runs out.
void writeStep(const CadModel& model, std::string_view unit,
               const StepHeader& header, const std::string& path);

}  // namespace ringfocus
