// Design.radiation: the antenna's far field over the whole sphere (the
// feed's direct field, both reflectors' currents and what closes the hole),
// its gain anywhere, cuts over both halves of a plane and its compliance
// with the sidelobe envelopes.
#pragma once

#include <pybind11/pybind11.h>

namespace ringfocus::python {

struct ModuleDesign;

void bindRadiation(pybind11::module_& module,
                   pybind11::class_<ModuleDesign>& design);

}  // namespace ringfocus::python
