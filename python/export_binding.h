// Design.write_ticra and Design.write_champ: the profile export files the
// dialog writes, by the same writers.
#pragma once

#include <pybind11/pybind11.h>

namespace ringfocus::python {

struct SolvedDesign;

void bindExports(pybind11::class_<SolvedDesign>& design);

}  // namespace ringfocus::python
