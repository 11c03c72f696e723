// The four CAD files of a design as the programs write them: the STEP model
// of both reflectors, a binary STL file for each, and the DXF profiles. The
// bytes are made in memory (the STEP file in a temporary file that is read
// back and removed), so that the caller stages them with its other outputs.
#pragma once

#include <string>

#include "cad/reflector_profiles.h"

namespace ringfocus {

struct CadRequest {
  std::string unit = "m";  // "m", "mm", "in" or "ft"
  // Nothing named the unit: each file's header says it is assumed.
  bool unitAssumed = false;
  double thickness = 0;  // axial, in the unit; 0 for D/200
  double tolerance = 0;  // chordal, of STL and DXF; 0 for D/10,000
  std::string name;      // the STEP file's name in its header
  std::string title = "ringfocus reflectors";  // a line of each header
  bool step = true;  // false: leave the STEP file empty
};

struct CadFiles {
  CadModel model;
  double tolerance;
  std::string step, mainStl, subStl, dxf;
};

// FatalFault when the design cannot be a solid (its geometry not finite),
// the thickness is not in (0, D] or the tolerance not in [D/1e6, D/100], or
// STEP is asked for and this build has none (kStepMissing); std::bad_alloc when
// memory runs out.
CadFiles cadFiles(const ExactDesign& design, const CadRequest& request);

// The STEP file alone, as bytes.
std::string stepBytes(const CadModel& model, const std::string& unit,
                      const std::string& name, const std::string& title);

}  // namespace ringfocus
