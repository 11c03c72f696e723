// Design.write_ticra and Design.write_champ: the profile export files the
// dialog writes, by the same writers.
#pragma once

#include <pybind11/pybind11.h>

namespace ringfocus::python {

struct ModuleDesign;

void bindExports(pybind11::class_<ModuleDesign>& design);

}  // namespace ringfocus::python
