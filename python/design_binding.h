// ringfocus.Design: one solved design, its dimensions, warning and profiles.
#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "design/geometry/exact_design.h"
#include "design/geometry/solved_geometry.h"

namespace ringfocus::python {

// The solved design as the dialog holds it after its dimension block, and
// the same design in double precision.
struct ModuleDesign {
  SolvedGeometry geometry;
  std::optional<std::string> warning;  // without its leading blank
  // The exact geometry, absent for the dialog's numbers and where the
  // path-length condition has no root.
  std::optional<ExactDesign> exact;
};

// Solves from the four inputs; ValueError with the dialog's refusal text for
// an input that means nothing.
ModuleDesign solveDesignInputs(double focalLength, double diameter,
                               double subDiameter,
                               std::optional<double> effectiveFD,
                               std::optional<double> subtendedAngle,
                               const std::string& numbers = "accurate");

pybind11::class_<ModuleDesign> bindDesign(pybind11::module_& module);

}  // namespace ringfocus::python
