// Test support: a design solved from its four inputs and its aperture
// mapped, as the dialog holds it before the first feed.
#pragma once

#include "design/aperture/aperture_mapping.h"
#include "design/geometry/design_solution.h"
#include "design/geometry/solved_geometry.h"

namespace ringfocus::testing {

struct SolvedAndMapped {
  SolvedGeometry geometry;
  ApertureMapping mapping;
};

inline SolvedAndMapped solvedAndMapped(const DesignInputs& inputs) {
  SolvedAndMapped design;
  solveInputs(design.geometry, inputs);
  design.mapping = apertureMappingOf(design.geometry);
  return design;
}

}  // namespace ringfocus::testing
