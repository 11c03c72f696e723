#include "illumination_binding.h"

#include <pybind11/stl.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "design/aperture/accurate_illumination.h"
#include "design/aperture/aperture_mapping.h"
#include "design/aperture/aperture_table.h"
#include "design/aperture/illumination.h"
#include "design/geometry/exact_design.h"
#include "design/input_rules.h"
#include "design/pattern/pattern_rows.h"
#include "design/physical_optics/physical_optics.h"
#include "design/units.h"
#include "design_binding.h"
#include "feed_binding.h"
#include "float_arrays.h"
#include "interrupt_poll.h"
#include "study/design_evaluation.h"
#include "workers/table_workers.h"

namespace ringfocus::python {
namespace {

// A design's aperture mapped and lit by one feed, as after the dialog's
// feed evaluation; the losses those of the exact geometry for an accurate
// design.
struct Illumination {
  float mainDiameter = 0;  // D, in the design's unit
  ApertureMapping mapping;
  ApertureIllumination aperture;
  float edgeTaperDb = 0;  // the feed's level at the rim half-angle
  // With analysis "physical-optics": that analysis at its one frequency.
  std::shared_ptr<const PoAnalysis> physicalOptics;
  double frequencyGHz = 0;
};

// The program's worker threads for one physical-optics analysis.
int analysisWorkers() {
  std::ostringstream notes;
  return tableWorkersFromEnvironment(notes);
}

Illumination illuminateDesign(const ModuleDesign& design, py::handle feed,
                              const std::string& analysis,
                              std::optional<double> frequencyGHz,
                              const std::string& unitName) {
  const FeedPattern& pattern = feedOf(feed, "feed");
  Illumination lit;
  lit.mainDiameter = design.geometry.mainDiameter;
  lit.mapping = apertureMappingOf(design.geometry);
  lit.aperture = illuminationOf(lit.mapping, pattern);
  const float rimHalfAngle = lit.mapping.rimHalfAngle;
  if (design.exact) {
    const AccurateLosses losses =
        accurateFeedLosses(*design.exact, pattern.on(rimHalfAngle));
    lit.aperture.spilloverLossDb = static_cast<float>(losses.spilloverDb);
    lit.aperture.taperLossDb = static_cast<float>(losses.taperDb);
  }
  lit.edgeTaperDb = pattern.rimLevelDb(rimHalfAngle);
  if (analysis == "geometrical-optics") return lit;
  if (analysis != "physical-optics")
    throw py::value_error(
        "analysis must be \"geometrical-optics\" or \"physical-optics\"");
  if (!frequencyGHz)
    throw py::value_error("physical optics needs frequency_ghz");
  if (const char* message = refuseFrequency(static_cast<float>(*frequencyGHz)))
    throw py::value_error(message + 1);
  const LengthUnit& unit = unitNamed(unitName);
  const SolvedGeometry& s = design.geometry;
  const std::optional<ExactDesign> exact = solveExactDesign(
      {s.focalLength, s.mainDiameter, s.subDiameter, s.feedHalfAngle});
  if (!exact) throw py::value_error("the design has no exact geometry");
  // Each principal plane as the feed gives it (a two-plane table's E- and
  // H-plane apart), an edge taper resolved at this design's rim.
  const FeedPattern resolved = pattern.on(s.feedHalfAngle);
  auto plane = [resolved](int k) {
    return [resolved, k](double theta) {
      return static_cast<double>(
          resolved.planeAmplitude(k, static_cast<float>(theta)));
    };
  };
  const PoFeed poFeed{plane(0), plane(1)};
  const double wavelength = kSpeedOfLightDouble / *frequencyGHz / unit.metres;
  if (const char* why =
          physicalOpticsReachFault(wavelength, s.mainDiameter, s.subDiameter))
    throw py::value_error(why);
  const PoSampling sampling =
      poSamplingFor(wavelength, s.mainDiameter, s.subDiameter, s.focalLength);
  {
    py::gil_scoped_release unlocked;
    lit.physicalOptics =
        std::make_shared<const PoAnalysis>(analysePhysicalOptics(
            *exact, poFeed, wavelength, sampling, analysisWorkers()));
  }
  lit.frequencyGHz = *frequencyGHz;
  return lit;
}

double decibels(double ratio) { return 10.0 * std::log10(ratio); }

const PoAnalysis& physicalOpticsOf(const Illumination& lit) {
  if (!lit.physicalOptics)
    throw py::value_error(
        "only an illumination by physical optics has this; use "
        "illuminate(feed, analysis=\"physical-optics\", frequency_ghz=...)");
  return *lit.physicalOptics;
}

py::array_t<double> tableArray(const ApertureTable& table) {
  py::array_t<double> out(static_cast<py::ssize_t>(table.size()));
  double* values = out.mutable_data();
  for (std::size_t i = 0; i < table.size(); ++i) values[i] = table[i];
  return out;
}

// The wavelength and directivity at a frequency, as the dialog's angular
// pattern sets them.
struct AtFrequency {
  float wavelength = 0;  // in the design's unit
  float directivityDb = 0;
};

AtFrequency atFrequency(const Illumination& lit, double frequencyGHz,
                        const std::string& unitName) {
  const LengthUnit& unit = unitNamed(unitName);
  const float frequency = static_cast<float>(frequencyGHz);
  if (const char* message = refuseFrequency(frequency)) {
    throw py::value_error(message + 1);
  }
  AtFrequency at;
  at.wavelength = wavelengthOf(frequency, unit.metres);
  at.directivityDb =
      directivityDb(lit.mainDiameter, at.wavelength,
                    lit.aperture.spilloverLossDb, lit.aperture.taperLossDb);
  return at;
}

// The program's worker threads, as many as the dialog would use.
int patternWorkers(py::ssize_t rows) {
  std::ostringstream notes;
  return workersFor(tableWorkersFromEnvironment(notes), rows,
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
  try {
    py::gil_scoped_release unlocked;
    InterruptPoll poll(16384);  // points between polls
    tableInBlocks<NoBlock>(
        patternWorkers(n), n, kPatternBlockRows,
        [&](std::int64_t first, std::int64_t last, NoBlock&) {
          for (std::int64_t i = first - 1; i < last; ++i) {
            result[i] = f(static_cast<float>(in[i]));
          }
        },
        [&](std::int64_t first, std::int64_t last, NoBlock&) {
          poll.count(last - first + 1);
        });
  } catch (const InterruptRaised&) {
    throw py::error_already_set();
  }
  return out;
}

}  // namespace

// The length unit by its name as the dialog labels it: in, ft, mm or m.
const LengthUnit& unitNamed(const std::string& name) {
  const std::int32_t code = unitCodeNamed(name);
  if (code == 0) throw py::value_error(kUnitRefusal);
  return *lengthUnit(code);
}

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
          [](const Illumination& lit) {
            return lit.physicalOptics
                       ? decibels(lit.physicalOptics->spillover)
                       : static_cast<double>(lit.aperture.spilloverLossDb);
          },
          "Spillover loss past the subreflector rim (dB, negative): at the "
          "exact geometry's rim half-angle for an accurate Design, the "
          "dialog's 'Spillover Loss dB' for numbers=\"dialog\". By "
          "physical optics the same: the feed's power outside the "
          "subreflector's rim angle.")
      .def_property_readonly(
          "taper_db",
          [](const Illumination& lit) {
            return lit.physicalOptics
                       ? decibels(lit.physicalOptics->illumination)
                       : static_cast<double>(lit.aperture.taperLossDb);
          },
          "Amplitude taper loss of the aperture distribution (dB, "
          "negative; it counts the unlit centre inside Ds/2): integrated on "
          "the exact ray map for an accurate Design, the dialog's "
          "'Amplitude Taper' from its aperture samples for "
          "numbers=\"dialog\". By physical optics, the illumination loss "
          "(amplitude and phase) of the main reflector's currents.")
      .def_property_readonly(
          "analysis",
          [](const Illumination& lit) {
            return lit.physicalOptics ? "physical-optics"
                                      : "geometrical-optics";
          },
          "\"geometrical-optics\" or \"physical-optics\".")
      .def_property_readonly(
          "diffraction_db",
          [](const Illumination& lit) {
            return decibels(physicalOpticsOf(lit).diffraction);
          },
          "By physical optics: the flux onto the main reflector against "
          "the power the subreflector intercepts by geometrical optics, "
          "what passes its rim or falls into the hole (dB, negative); with "
          "spillover_db it makes the flux onto the main reflector.")
      .def_property_readonly(
          "crosspol_db",
          [](const Illumination& lit) {
            return decibels(physicalOpticsOf(lit).crossPolarisation);
          },
          "By physical optics: the cross-polarisation loss over the "
          "aperture (dB, negative).")
      .def_property_readonly(
          "fractions",
          [](const Illumination& lit) {
            const PoFractions& f = physicalOpticsOf(lit).fractions;
            py::dict out;
            out["missed_subreflector"] = f.missedSubreflector;
            out["past_main_rim"] = f.pastMainRim;
            out["into_hole"] = f.intoHole;
            out["on_aperture"] = f.onAperture;
            return out;
          },
          "By physical optics: where the feed's power goes, each a flux "
          "integral of the total field: missed_subreflector, past_main_rim, "
          "into_hole, on_aperture (they sum to 1 within the error of "
          "physical optics, about 0.05 wavelengths over Ds).")
      .def(
          "cut",
          [](const Illumination& lit, const std::string& plane,
             const DoubleArray& angles, bool crosspol) {
            const PoAnalysis& a = physicalOpticsOf(lit);
            CutPlane which;
            if (plane == "E")
              which = CutPlane::E;
            else if (plane == "H")
              which = CutPlane::H;
            else if (plane == "45")
              which = CutPlane::Diagonal;
            else
              throw py::value_error("plane must be \"E\", \"H\" or \"45\"");
            if (crosspol && which != CutPlane::Diagonal)
              throw py::value_error(
                  "the cross-polar cut is in the \"45\" plane");
            requireFinite(angles, "angles");
            std::vector<double> radians(angles.data(),
                                        angles.data() + angles.size());
            for (double& x : radians) x *= std::acos(-1.0) / 180.0;
            std::vector<double> levels;
            {
              py::gil_scoped_release unlocked;
              levels = patternCut(a, which, radians, crosspol);
            }
            py::array_t<double> out(shapeOf(angles));
            std::copy(levels.begin(), levels.end(), out.mutable_data());
            return out;
          },
          arg("plane"), arg("angles"), arg("crosspol") = false, R"(
By physical optics: the main reflector's far field in the plane "E"
(phi = 0, along the feed's E-field), "H" or "45", at the given angles off
the axis (degrees, any array shape), co-polar in Ludwig's third definition
in dB relative to boresight; crosspol=True gives the cross-polar field of
the "45" plane relative to the co-polar boresight.
)")
      .def_property_readonly(
          "edge_taper_db",
          [](const Illumination& lit) { return lit.edgeTaperDb; },
          "The feed's own level at the rim half-angle relative to its peak "
          "(dB, negative).")
      .def_property_readonly(
          "radii",
          [](const Illumination& lit) {
            return tableArray(lit.mapping.apertureRadius);
          },
          "The 201 aperture radii from the axis to D/2 (length), where "
          "`amplitude` is sampled.")
      .def_property_readonly(
          "amplitude",
          [](const Illumination& lit) {
            return tableArray(lit.aperture.apertureAmplitude);
          },
          "The aperture amplitude at `radii`, largest 1 (0 where no ray "
          "arrives).")
      .def(
          "u_pattern",
          [](const Illumination& lit, const DoubleArray& u) {
            const NormalisedAperture grid =
                normaliseAperture(lit.mapping.apertureRadius);
            const ApertureTable& amplitude = lit.aperture.apertureAmplitude;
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
            const AtFrequency at = atFrequency(lit, frequencyGHz, unit);
            const ApertureTable& amplitude = lit.aperture.apertureAmplitude;
            const AngularPattern pattern = angularPattern(
                lit.mapping.apertureRadius, amplitude, lit.mainDiameter,
                at.wavelength, at.directivityDb, normalized);
            return mapOnWorkers(angles, "angles", [&](float theta) {
              return angularLevelDb(pattern, amplitude, theta);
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
            if (lit.physicalOptics) {
              if (frequencyGHz != lit.frequencyGHz)
                throw py::value_error(
                    "a physical-optics illumination has one frequency");
              return lit.physicalOptics->gainDb;
            }
            return static_cast<double>(
                atFrequency(lit, frequencyGHz, unit).directivityDb);
          },
          arg("frequency_ghz"), arg("unit") = "m", R"(
The directivity in dBi at frequency_ghz with lengths in `unit`, as the
dialog prints it: 10 log10((pi D / wavelength)^2) plus the spillover and
taper losses, without diffraction loss. By physical optics, the gain of the
main reflector's field on the axis at the illumination's own frequency
(any other is a ValueError), every loss in it.
)")
      .def(
          "gain_dbi",
          [](const Illumination& lit, double frequencyGHz, double surfaceRms,
             const std::string& unit) {
            if (!(surfaceRms >= 0) || !std::isfinite(surfaceRms)) {
              throw py::value_error("surface_rms must not be negative");
            }
            const AtFrequency at = atFrequency(lit, frequencyGHz, unit);
            return at.directivityDb +
                   study::ruzeLossDb(static_cast<float>(surfaceRms),
                                     at.wavelength);
          },
          arg("frequency_ghz"), arg("surface_rms") = 0.0, arg("unit") = "m",
          R"(
The gain in dBi at frequency_ghz: directivity_db plus the surface loss
10 log10(exp(-(4 pi surface_rms / wavelength)^2)) of a reflector surface
whose rms error is surface_rms (in `unit`), as ringfocus-study's gain_dbi.
ValueError for a negative or not finite surface_rms, and as
directivity_db.
)");

  design.def("illuminate", &illuminateDesign, arg("feed"),
             arg("analysis") = "geometrical-optics",
             arg("frequency_ghz") = py::none(), arg("unit") = "m", R"(
The design's aperture lit by `feed` (CosineFeed, EdgeTaperFeed, CosQFeed or
TabulatedFeed): the aperture mapping and the feed evaluation of the dialog.
With analysis="physical-optics" (frequency_ghz needed, lengths in `unit`)
the subreflector's and the main reflector's surface currents give the
losses, the gain and the patterns, the subreflector's diffraction counted.
Returns an Illumination.
)");
}

}  // namespace ringfocus::python
