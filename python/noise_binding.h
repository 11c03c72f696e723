// Radiation.noise_temperature and Radiation.g_over_t: what the whole
// sphere's pattern hears of the sky and the ground at each elevation, and
// the receive chain's G/T.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "design/noise/sky.h"
#include "radiation_binding.h"

namespace ringfocus::python {

// The sky of the sky file at `path` (str, bytes or os.PathLike), read as
// the study reads it: line by line, bounded. ValueError naming the file and
// the line for a refusal, "embedded null byte" for a path with a NUL.
Sky skyFileOf(const pybind11::handle& path);

void bindRadiationNoise(pybind11::class_<Radiation>& radiation);

}  // namespace ringfocus::python
