// ringfocus.Design: one solved design, its dimensions, warning and profiles.
#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "design/geometry/exact_design.h"
#include "design/geometry/solved_geometry.h"

namespace ringfocus::python {

// The arguments a Design was made with, as given: what it pickles as, is
// equal by and shows in its repr.
struct DesignArguments {
  double focalLength = 0, diameter = 0, subDiameter = 0;
  std::optional<double> effectiveFD, subtendedAngle;
  std::string numbers = "accurate";
  std::optional<double> apertureDiameter;

  bool operator==(const DesignArguments&) const = default;
};

// The solved design as the dialog holds it after its dimension block, and
// the same design in double precision.
struct ModuleDesign {
  DesignArguments arguments;
  SolvedGeometry geometry;
  std::optional<std::string> warning;  // without its leading blank
  // The exact geometry, absent for the dialog's numbers and where the
  // path-length condition has no root.
  std::optional<ExactDesign> exact;
};

// Solves from the four inputs; ValueError with the dialog's refusal text for
// an input that means nothing.
ModuleDesign solveDesignInputs(const DesignArguments& arguments);

// "Design(focal_length=8.0, ...)": the call that makes it.
std::string designRepr(const ModuleDesign& design);
// Its key figures as an HTML table, for notebooks.
std::string designHtml(const pybind11::object& self);

pybind11::class_<ModuleDesign> bindDesign(pybind11::module_& module);

}  // namespace ringfocus::python
