// Design.write_step(), write_stl() and write_dxf(): both reflectors for CAD.
#pragma once

#include <pybind11/pybind11.h>

#include "design_binding.h"

namespace ringfocus::python {

void bindCad(pybind11::class_<ModuleDesign>& design);

}  // namespace ringfocus::python
