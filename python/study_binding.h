// ringfocus.study: a family of designs on the study's grid, its columns as
// numpy arrays, the grid and the refined best.
#pragma once

#include <pybind11/pybind11.h>

namespace ringfocus::python {

void bindStudy(pybind11::module_& module);

}  // namespace ringfocus::python
