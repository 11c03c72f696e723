// Design.radiation: the antenna's far field over the whole sphere (the
// feed's direct field, both reflectors' currents and what closes the hole),
// its gain anywhere, cuts over both halves of a plane and its compliance
// with the sidelobe envelopes.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>

#include "design/radiation/radiation.h"
#include "design/radiation/sphere_noise.h"

namespace ringfocus::python {

// One design's whole sphere at one frequency, as Design.radiation returns
// it; the noise pattern is computed when first asked for.
struct Radiation {
  std::shared_ptr<const WholeSphere> sphere;
  double frequencyGHz;
  double wavelengthsAcross;  // D / lambda
  std::shared_ptr<const NoisePattern> noise;
};

struct ModuleDesign;

void bindRadiation(pybind11::module_& module,
                   pybind11::class_<ModuleDesign>& design);

}  // namespace ringfocus::python
