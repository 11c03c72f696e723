// Radiation.noise_temperature and Radiation.g_over_t: what the whole
// sphere's pattern hears of the sky and the ground at each elevation, and
// the receive chain's G/T.
#pragma once

#include <pybind11/pybind11.h>

#include "radiation_binding.h"

namespace ringfocus::python {

void bindRadiationNoise(pybind11::class_<Radiation>& radiation);

}  // namespace ringfocus::python
