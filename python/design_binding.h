// ringfocus.Design: one solved design, its dimensions, warning and profiles.
#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "design/design_state.h"

namespace ringfocus::python {

// The solved design as the dialog holds it after its dimension block.
struct ModuleDesign {
  DesignState state;
  std::optional<std::string> warning;  // without its leading blank
};

// Solves from the four inputs; ValueError with the dialog's refusal text for
// an input that means nothing.
ModuleDesign solveDesignInputs(double focalLength, double diameter,
                               double subDiameter,
                               std::optional<double> effectiveFD,
                               std::optional<double> subtendedAngle);

pybind11::class_<ModuleDesign> bindDesign(pybind11::module_& module);

}  // namespace ringfocus::python
