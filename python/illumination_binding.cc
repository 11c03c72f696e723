#include "illumination_binding.h"

#include <pybind11/stl.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "design/aperture/aperture_mapping.h"
#include "design/aperture/illumination.h"
#include "design/input_rules.h"
#include "design/pattern/pattern_rows.h"
#include "design_binding.h"
#include "feed_binding.h"
#include "float_arrays.h"
#include "workers/table_workers.h"

namespace ringfocus::python {
namespace {

// A design's aperture mapped and lit by one feed, as after the dialog's
// feed evaluation.
struct Illumination {
  DesignState state;
  float edgeTaperDb = 0;  // the feed's level at the rim half-angle
};

Illumination illuminateDesign(const ModuleDesign& design, py::handle feed) {
  const FeedPattern& pattern = feedOf(feed, "feed");
  Illumination lit{design.state};
  mapApertureGrid(lit.state);
  evaluateFeedLosses(lit.state, pattern);
  lit.edgeTaperDb = pattern.rimLevelDb(lit.state.feedHalfAngle);
  return lit;
}

py::array_t<double> tableArray(const ApertureTable& table) {
  py::array_t<double> out(static_cast<py::ssize_t>(table.size()));
  double* values = out.mutable_data();
  for (std::size_t i = 0; i < table.size(); ++i) values[i] = table[i];
  return out;
}

// The length unit by its name as the dialog labels it: in, ft, mm or m.
const LengthUnit& unitNamed(const std::string& name) {
  const std::int32_t code = unitCodeNamed(name);
  if (code == 0) throw py::value_error(kUnitRefusal);
  return *lengthUnit(code);
}

// The illumination at a frequency: wavelength and directivity as the
// dialog's angular pattern sets them.
DesignState atFrequency(const Illumination& lit, double frequencyGHz,
                        const std::string& unitName) {
  const LengthUnit& unit = unitNamed(unitName);
  DesignState state = lit.state;
  state.frequencyGHz = static_cast<float>(frequencyGHz);
  if (const char* message = refuseFrequency(state.frequencyGHz)) {
    throw py::value_error(message + 1);
  }
  if (const char* why = frequencyFault(state.frequencyGHz)) {
    throw py::value_error(std::string("frequency_ghz ") + why);
  }
  state.wavelength = wavelengthOf(state.frequencyGHz, unit.metres);
  state.directivityDb = directivityDb(state);
  return state;
}

// The program's worker threads, as many as the dialog would use.
int patternWorkers(py::ssize_t rows) {
  std::ostringstream notes;
  return workersFor(tableWorkers(std::getenv("RINGFOCUS_THREADS"), notes), rows,
                    kPatternRowsPerWorker);
}

// f(float) of every element, in blocks on the program's worker threads.
template <typename F>
py::array_t<double> mapOnWorkers(const DoubleArray& values, const char* what,
                                 F f) {
  requireFinite(values, what);
  py::array_t<double> out(shapeOf(values));
  const double* in = values.data();
  double* result = out.mutable_data();
  const py::ssize_t n = values.size();
  struct NoBlock {};
  {
    py::gil_scoped_release unlocked;
    tableInBlocks<NoBlock>(
        patternWorkers(n), n, kPatternBlockRows,
        [&](std::int64_t first, std::int64_t last, NoBlock&) {
          for (std::int64_t i = first - 1; i < last; ++i) {
            result[i] = f(static_cast<float>(in[i]));
          }
        },
        [](std::int64_t, std::int64_t, NoBlock&) {});
  }
  return out;
}

}  // namespace

void bindIllumination(py::module_& module, py::class_<ModuleDesign>& design) {
  using py::arg;
  bindFeeds(module);

  py::class_<Illumination>(module, "Illumination", R"(
The aperture of a design lit by a feed, as after the dialog's feed
evaluation: its losses, the aperture distribution and the far-field
patterns. Made by Design.illuminate(feed).
)")
      .def_property_readonly(
          "spillover_db",
          [](const Illumination& lit) { return lit.state.spilloverLossDb; },
          "Spillover loss past the subreflector rim (dB, negative); the "
          "dialog's 'Spillover Loss dB'.")
      .def_property_readonly(
          "taper_db",
          [](const Illumination& lit) { return lit.state.taperLossDb; },
          "Amplitude taper loss of the aperture distribution (dB, "
          "negative; it counts the unlit centre inside Ds/2); the dialog's "
          "'Amplitude Taper'.")
      .def_property_readonly(
          "edge_taper_db",
          [](const Illumination& lit) { return lit.edgeTaperDb; },
          "The feed's own level at the rim half-angle relative to its peak "
          "(dB, negative).")
      .def_property_readonly(
          "radii",
          [](const Illumination& lit) {
            return tableArray(lit.state.apertureRadius);
          },
          "The 201 aperture radii from the axis to D/2 (length), where "
          "`amplitude` is sampled.")
      .def_property_readonly(
          "amplitude",
          [](const Illumination& lit) {
            return tableArray(lit.state.apertureAmplitude);
          },
          "The aperture amplitude at `radii`, largest 1 (0 where no ray "
          "arrives).")
      .def(
          "u_pattern",
          [](const Illumination& lit, const DoubleArray& u) {
            const NormalisedAperture grid =
                normaliseAperture(lit.state.apertureRadius);
            const ApertureTable& amplitude = lit.state.apertureAmplitude;
            const float peak = std::fabs(uSpaceIntegral(grid, amplitude, 0.0f));
            return mapOnWorkers(u, "u", [&](float value) {
              return uSpaceLevelDb(uSpaceIntegral(grid, amplitude, value),
                                   peak);
            });
          },
          arg("u"), R"(
The pattern in U-space, U = sin(theta) D / wavelength, at the given U
values (any array shape, the result of the same shape): levels in dB
relative to the pattern at U = 0, floored at -240 dB. This is what the
dialog's U-space table shows when it starts at U = 0; a table that starts
elsewhere is relative to the largest value it has met since the feed
evaluation. ValueError for a value that is not finite.
)")
      .def(
          "angular_pattern",
          [](const Illumination& lit, const DoubleArray& angles,
             double frequencyGHz, const std::string& unit, bool normalized) {
            const DesignState state = atFrequency(lit, frequencyGHz, unit);
            const AngularPattern pattern = angularPattern(state, normalized);
            return mapOnWorkers(angles, "angles", [&](float theta) {
              return angularLevelDb(pattern, state.apertureAmplitude, theta);
            });
          },
          arg("angles"), arg("frequency_ghz"), arg("unit") = "m",
          arg("normalized") = true, R"(
The far-field pattern at the given angles off the axis (degrees; any array
shape, the result of the same shape) at frequency_ghz, with the design's
lengths in `unit` ("in", "ft", "mm" or "m", as the dialog's unit code 1 to
4). Normalised (the dialog's "Normalized pattern? y"): levels in dB relative
to boresight. Otherwise absolute levels in dBi: directivity_db plus the
normalised level, without diffraction loss. Computed in C++ on the
program's worker threads (RINGFOCUS_THREADS sets their number), without
the interpreter's lock. ValueError for an angle that is not finite, a
frequency that is not positive or an unknown unit.
)")
      .def(
          "directivity_db",
          [](const Illumination& lit, double frequencyGHz,
             const std::string& unit) {
            return atFrequency(lit, frequencyGHz, unit).directivityDb;
          },
          arg("frequency_ghz"), arg("unit") = "m", R"(
The directivity in dBi at frequency_ghz with lengths in `unit`, as the
dialog prints it: 10 log10((pi D / wavelength)^2) plus the spillover and
taper losses, without diffraction loss.
)");

  design.def("illuminate", &illuminateDesign, arg("feed"), R"(
The design's aperture lit by `feed` (CosineFeed, EdgeTaperFeed, CosQFeed or
TabulatedFeed): the aperture mapping and the feed evaluation of the dialog.
Returns an Illumination.
)");
}

}  // namespace ringfocus::python
