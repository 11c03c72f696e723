// Design.perturbed: the design built with its feed or subreflector
// displaced, the subreflector tilted and struts in the aperture, analysed in
// 3-D; its gain, squint, blockage, cuts, 2-D pattern and cut files.
#pragma once

#include <pybind11/pybind11.h>

namespace ringfocus::python {

struct ModuleDesign;

void bindPerturbed(pybind11::module_& module,
                   pybind11::class_<ModuleDesign>& design);

}  // namespace ringfocus::python
