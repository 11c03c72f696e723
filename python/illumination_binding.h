// Feeds and the illuminated aperture: ringfocus.CosineFeed and the object
// Design.illuminate returns, with its losses, U-space and angular patterns.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "design/units.h"

namespace ringfocus::python {

struct ModuleDesign;

// The length unit by its name as the dialog labels it: in, ft, mm or m;
// ValueError for any other name.
const LengthUnit& unitNamed(const std::string& name);

// Binds the feed classes, the Illumination class and Design.illuminate
// onto `design`.
void bindIllumination(pybind11::module_& module,
                      pybind11::class_<ModuleDesign>& design);

}  // namespace ringfocus::python
