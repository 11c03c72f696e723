// Feeds and the illuminated aperture: ringfocus.CosineFeed and the object
// Design.illuminate returns, with its losses, U-space and angular patterns.
#pragma once

#include <pybind11/pybind11.h>

namespace ringfocus::python {

struct ModuleDesign;

// Binds the feed classes, the Illumination class and Design.illuminate
// onto `design`.
void bindIllumination(pybind11::module_& module,
                      pybind11::class_<ModuleDesign>& design);

}  // namespace ringfocus::python
