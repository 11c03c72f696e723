/*
 * Lights a ring-focus design with a feed and gives Python the result as an Illumination object.
 * illuminateDesign does the work of one call: it maps the aperture, evaluates the feed, replaces
 * the losses by those of the exact geometry where it has them and, on request, runs a
 * physical-optics analysis. The finished Illumination keeps these results together with the
 * arguments that made them. The presence of its physical-optics analysis decides how the
 * properties and methods answer, and which of them refuse. Long loops run without the
 * interpreter's lock and are polled so that Ctrl-C can stop them; equality, hash, pickling and
 * repr rest on the kept arguments, not on the computed numbers.
 */
#include "illumination_binding.h"

#include <pybind11/stl.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "design/analysis_kind.h"
#include "design/aperture/accurate_illumination.h"
#include "design/aperture/aperture_mapping.h"
#include "design/aperture/aperture_table.h"
#include "design/aperture/illumination.h"
#include "design/geometry/design_check.h"
#include "design/geometry/exact_design.h"
#include "design/input_rules.h"
#include "design/pattern/pattern_rows.h"
#include "design/physical_optics/physical_optics.h"
#include "design/ruze_loss.h"
#include "design/units.h"
#include "design_binding.h"
#include "feed_binding.h"
#include "feed_forms_binding.h"
#include "float_arrays.h"
#include "interrupt_poll.h"
#include "study/design_evaluation.h"
#include "unit_argument.h"
#include "value_display.h"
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
  // The one frequency the result is tied to: set for a feed known by its field and for a
  // physical-optics analysis. It stays 0 for ray optics with an amplitude feed, even when the
  // caller gave a frequency, which is then kept in requestedFrequencyGHz alone.
  double frequencyGHz = 0;
  // What made it, for its repr, its equality and pickling: the Design and
  // the feed objects, and illuminate()'s other arguments.
  py::object design, feed;
  // The default here and that of unit must agree with the defaults of illuminate() and with the
  // values illuminationRepr leaves out, or the repr would no longer be the call that makes the
  // object.
  std::string analysis = "geometrical-optics";
  std::optional<double> requestedFrequencyGHz;
  std::string unit = "m";
  // A feed known by its field: its phase error and where it is placed.
  double phaseDb = 0;
  // Empty for a feed known by amplitude alone. When set, atFrequency refuses every frequency but
  // frequencyGHz, because the losses hold for that one.
  std::optional<PlacedFeed> placed;
};

// The program's worker threads for one physical-optics analysis.
int analysisWorkers() {
  // Takes whatever the reading of the environment reports; the text is dropped here, so a call
  // from Python prints nothing.
  std::ostringstream notes;
  return tableWorkersFromEnvironment(notes);
}

// Both illuminate() and unpickling come through here, so a loaded Illumination passes the same
// checks as a new one. The order is: refuse a design that is not finite, evaluate a field feed if
// there is one, light the aperture, put in the exact losses, check that the numbers are finite,
// and return there for geometrical optics. Physical optics goes on from that same object, so a
// design whose ray-optics losses are not finite is refused for it too. Faults leave as ValueError,
// and no half-filled Illumination reaches Python.
Illumination illuminateDesign(const ModuleDesign& design,
                              const AnyFeed& feedArgument,
                              const std::string& analysis,
                              std::optional<double> frequencyGHz,
                              const UnitName& unitArg) {
  const py::object& feed = feedArgument.object;
  // A design whose dimensions overflow (the dialog's "a dimension is not
  // finite") has no aperture to light.
  if (checkDesign(design.geometry, true) == DesignFault::kNotFinite)
    throw py::value_error("the design's dimensions are not finite");
  // Resolved before any computing, for ray optics as well. By geometrical optics the unit has no
  // part in the losses and is just recorded; the pattern and gain methods take a unit argument of
  // their own, whose default is "m" and not this one.
  const std::string unitName = unitArgument(unitArg);
  // A feed that follows the frequency is lit at one, on the exact design.
  const FieldFeed* field = fieldFeedOf(feed);
  // Declared at function level because pattern, below, refers into it when the feed is known by
  // its field.
  std::optional<FieldIllumination> byField;
  if (field) {
    if (!frequencyGHz)
      throw py::value_error(
          "a CorrugatedHorn, GaussianBeamFeed or CutFileFeed follows the "
          "frequency: give frequency_ghz");
    const SolvedGeometry& s = design.geometry;
    // An accurate design brings its exact geometry. Otherwise one is solved from the same focal
    // length, two diameters and feed half-angle, since a field feed can be placed on an exact
    // design only; the solve may find none.
    const std::optional<ExactDesign> exact =
        design.exact ? design.exact
                     : solveExactDesign({s.focalLength, s.mainDiameter,
                                         s.subDiameter, s.feedHalfAngle});
    if (!exact) throw py::value_error("the design has no exact geometry");
    byField = illuminateWithField(*field, *exact, *frequencyGHz);
  }
  // One amplitude pattern serves both kinds of feed from here on. For a field feed it is the
  // amplitude at the asked frequency; for any other object feedOf has to find a pattern in it.
  const FeedPattern& pattern =
      byField ? byField->amplitude : feedOf(feed, "feed");
  Illumination lit;
  // The arguments are stored as given, with the Python objects of design and feed, so that
  // argumentsOf can hand them back to illuminateDesign unchanged.
  lit.design = objectOf(design);
  lit.feed = feed;
  lit.analysis = analysis;
  lit.requestedFrequencyGHz = frequencyGHz;
  lit.unit = unitName;
  lit.mainDiameter = design.geometry.mainDiameter;
  lit.mapping = apertureMappingOf(design.geometry);
  // Gives the amplitude over the aperture and a first pair of losses. The amplitude is kept in
  // every case; the two losses are overwritten below when the feed is known by its field or the
  // design is exact, and stand for a design with numbers="dialog" and an amplitude feed.
  lit.aperture = illuminationOf(lit.mapping, pattern);
  const float rimHalfAngle = lit.mapping.rimHalfAngle;
  if (byField) {
    lit.aperture.spilloverLossDb =
        static_cast<float>(byField->losses.spilloverDb);
    lit.aperture.taperLossDb = static_cast<float>(byField->losses.taperDb);
    // The phase error is kept apart from the taper loss, so that taper_db and phase_db can be read
    // separately. Whoever needs the total must add both, as atFrequency does for the directivity.
    lit.phaseDb = byField->losses.phaseDb;
    lit.placed = byField->placed;
    // The same double that illuminateWithField was given. The later comparisons are exact, so it
    // must not be rounded or passed through single precision on the way.
    lit.frequencyGHz = *frequencyGHz;
  } else if (design.exact) {
    // pattern.on() takes the rim half-angle because a feed given by its edge taper has no fixed
    // shape until the rim is known.
    const AccurateLosses losses =
        accurateFeedLosses(*design.exact, pattern.on(rimHalfAngle));
    lit.aperture.spilloverLossDb = static_cast<float>(losses.spilloverDb);
    lit.aperture.taperLossDb = static_cast<float>(losses.taperDb);
  }
  lit.edgeTaperDb = pattern.rimLevelDb(rimHalfAngle);
  // A design the rays cannot light as a ring focus (warned: its aperture
  // unlit, its rim past the feed's back) and a feed with a null at the rim
  // give losses that are not numbers; no pattern follows from them.
  for (float v : {lit.aperture.spilloverLossDb, lit.aperture.taperLossDb,
                  lit.edgeTaperDb})
    if (!std::isfinite(v)) throw py::value_error(kNotFiniteResult);
  for (std::size_t i = 0; i < lit.aperture.apertureAmplitude.size(); ++i)
    if (!std::isfinite(lit.aperture.apertureAmplitude[i]))
      throw py::value_error(kNotFiniteResult);
  // An unknown name gives an empty optional. That is unequal to both kinds, so it passes the first
  // test and is refused by the second.
  const std::optional<AnalysisKind> kind = analysisKindNamed(analysis);
  if (kind == AnalysisKind::kGeometricalOptics) return lit;
  if (kind != AnalysisKind::kPhysicalOptics)
    throw py::value_error(
        std::string("analysis must be \"") +
        analysisKindName(AnalysisKind::kGeometricalOptics) + "\" or \"" +
        analysisKindName(AnalysisKind::kPhysicalOptics) + "\"");
  if (!frequencyGHz)
    throw py::value_error("physical optics needs frequency_ghz");
  // The check is made on the single-precision value, while the analysis below uses the double. The
  // message is passed on without its first character.
  if (const char* message = refuseFrequency(static_cast<float>(*frequencyGHz)))
    throw py::value_error(message + 1);
  const LengthUnit& unit = unitNamed(unitName);
  const SolvedGeometry& s = design.geometry;
  const std::optional<ExactDesign> exact = solveExactDesign(
      {s.focalLength, s.mainDiameter, s.subDiameter, s.feedHalfAngle});
  if (!exact) throw py::value_error("the design has no exact geometry");
  // Each principal plane as the feed gives it (a two-plane table's E- and
  // H-plane apart), an edge taper resolved at this design's rim.
  const Antenna antenna =
      antennaOf(*exact,
                byField ? byField->placed.field
                        : FeedField::ofPattern(pattern, s.feedHalfAngle),
                *frequencyGHz, unit);
  // In the design's unit, so it can be set directly against the diameters: a subreflector of 0.3 m
  // at a wavelength of 0.03 m is 10 wavelengths across. The two size checks that follow come
  // before the sampling and the analysis, so a design too large is refused at once and not after a
  // long run.
  const double wavelength = antenna.wavelength;
  if (const char* why = physicalOpticsReachFault(wavelength, s.mainDiameter,
                                                 s.subDiameter, s.focalLength))
    throw py::value_error(why);
  if (const char* why = poSubreflectorFault(s.subDiameter / wavelength))
    throw py::value_error(why);
  const PoSampling sampling =
      poSamplingFor(wavelength, s.mainDiameter, s.subDiameter, s.focalLength);
  try {
    // The lock is free for the whole analysis, so nothing inside this block may touch a Python
    // object: antenna and sampling are plain C++ values. Leaving the block, also by an exception,
    // takes the lock back.
    py::gil_scoped_release unlocked;
    InterruptPoll poll(1);  // after every block of surface nodes
    // Held as a shared pointer to const, so copies of the Illumination share one analysis and none
    // of them can change it.
    lit.physicalOptics =
        std::make_shared<const PoAnalysis>(analysePhysicalOptics(
            antenna, sampling, analysisWorkers(), [&] { poll.count(1); }));
  } catch (const InterruptRaised&) {
    // Thrown from the handler and not from inside the block, because py::error_already_set picks
    // up the pending Python exception and needs the interpreter's lock, which the end of the try
    // block has taken back by now.
    throw py::error_already_set();
  }
  const PoAnalysis& a = *lit.physicalOptics;
  // The properties turn several of these ratios into decibels later without a check of their own,
  // so a value that is not a number has to stop here.
  for (double v : {a.spillover, a.diffraction, a.crossPolarisation,
                   a.illumination, a.apertureEfficiency, a.gainDb})
    if (!std::isfinite(v)) throw py::value_error(kNotFiniteResult);
  // The four fractions of the feed's power are judged together: shares that do not add up as they
  // should mean the analysis cannot be relied on, and it is refused although each number is
  // finite.
  const PoFractions& f = a.fractions;
  if (const char* why = poPowerFault(f.missedSubreflector, f.pastMainRim,
                                     f.intoHole, f.onAperture))
    throw py::value_error(why);
  lit.frequencyGHz = *frequencyGHz;
  return lit;
}

// For power ratios: 1 gives 0 dB, 0.5 gives about -3.01 dB, and 0 gives minus infinity.
double decibels(double ratio) { return 10.0 * std::log10(ratio); }

// The frequency number of a message: 11.7, not 11.700000.
std::string ghz(double frequencyGHz) {
  // Default stream formatting drops trailing zeros and keeps six significant digits: 12.3456789
  // prints as 12.3457 GHz.
  std::ostringstream text;
  text << frequencyGHz << " GHz";
  return text.str();
}

// A physical-optics analysis answers at its own frequency and lengths
// only: another would be another antenna.
void requireAnalysedAt(const Illumination& lit, double frequencyGHz,
                       const std::string& unit) {
  // Compared exactly, without a tolerance: the caller has to pass the very number given to
  // illuminate().
  if (frequencyGHz != lit.frequencyGHz)
    throw py::value_error(
        "this illumination was analysed by physical optics at " +
        ghz(lit.frequencyGHz) + "; illuminate the design again for " +
        ghz(frequencyGHz));
  // Both names have been through unitArgument, so they compare as text. The same number in another
  // unit would mean an antenna of another size: a diameter of 2 is 2 m or 2 ft.
  if (unit != lit.unit)
    throw py::value_error(
        "this illumination was analysed by physical optics with lengths in " +
        lit.unit + "; illuminate the design again with unit=\"" + unit + "\"");
}

// The ray-optics patterns have no counterpart in one number per angle by
// physical optics, whose field differs from plane to plane.
void refuseOnPhysicalOptics(const Illumination& lit, const char* method) {
  if (lit.physicalOptics)
    throw py::value_error(
        std::string(method) +
        " is the ray-optics pattern and this illumination is by physical "
        "optics: use cut(\"E\", ...), cut(\"H\", ...) or cut(\"45\", "
        "...), or illuminate(feed) for the ray-optics pattern");
}

// The one door to the physical-optics results for the properties and cut(), so that a ray-optics
// Illumination raises a message instead of following a null pointer. The reference is good as long
// as lit lives.
const PoAnalysis& physicalOpticsOf(const Illumination& lit) {
  if (!lit.physicalOptics)
    throw py::value_error(
        "only an illumination by physical optics has this; use "
        "illuminate(feed, analysis=\"physical-optics\", frequency_ghz=...)");
  return *lit.physicalOptics;
}

// Makes a new float64 array on each call; a caller who writes into it does not change the
// Illumination.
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

// Serves the ray-optics methods, and gain_dbi for its wavelength in both analyses. The unit must
// be the one the design's lengths are in, because only the wavelength is converted: at 10 GHz it
// is about 0.03 for "m" and about 1.18 for "in", while D is used as it stands.
AtFrequency atFrequency(const Illumination& lit, double frequencyGHz,
                        const std::string& unitName) {
  const LengthUnit& unit = unitNamed(unitName);
  const float frequency = static_cast<float>(frequencyGHz);
  if (const char* message = refuseFrequency(frequency)) {
    throw py::value_error(message + 1);
  }
  if (lit.placed && frequencyGHz != lit.frequencyGHz)
    throw py::value_error(
        "a feed that follows the frequency lights the design at one: "
        "illuminate again at this frequency");
  AtFrequency at;
  at.wavelength = wavelengthOf(frequency, unit.metres);
  // The losses are negative decibels and are added. With D = 1 and a wavelength of 0.03, the full
  // aperture gives about 40.4 dBi; losses of -0.5 for spillover, -0.8 for taper and -0.2 for phase
  // leave 38.9 dBi. For feeds without a phase error phaseDb is 0 and adds nothing.
  at.directivityDb = directivityDb(
      lit.mainDiameter, at.wavelength, lit.aperture.spilloverLossDb,
      lit.aperture.taperLossDb + static_cast<float>(lit.phaseDb));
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
py::object mapOnWorkers(const DoubleArray& values, const char* what, F f) {
  // Done before the lock is released and before any worker starts, so f meets finite
  // single-precision values only.
  requireFinite(values, what);
  py::array_t<double> out(shapeOf(values));
  const double* in = values.data();
  double* result = out.mutable_data();
  const py::ssize_t n = values.size();
  // The block helper wants a type for what a block carries to its second callback. Here the
  // results go straight into the output array, so there is nothing to carry.
  struct NoBlock {};
  try {
    // From here f runs on worker threads without the lock: it must not use Python objects, and it
    // must bear being called from several threads at once. The raw pointers were taken beforehand
    // for the same reason.
    py::gil_scoped_release unlocked;
    InterruptPoll poll(16384);  // points between polls
    tableInBlocks<NoBlock>(
        patternWorkers(n), n, kPatternBlockRows,
        [&](std::int64_t first, std::int64_t last, NoBlock&) {
          // Blocks count from 1 and include their last row, while the arrays count from 0: the
          // block 1 to 4 fills elements 0 to 3. Blocks do not overlap, so the threads write to
          // result without a lock.
          for (std::int64_t i = first - 1; i < last; ++i) {
            result[i] = f(static_cast<float>(in[i]));
          }
        },
        [&](std::int64_t first, std::int64_t last, NoBlock&) {
          // Counts the points of a finished block, last included: 1 to 4 counts as 4.
          poll.count(last - first + 1);
        });
  } catch (const InterruptRaised&) {
    throw py::error_already_set();
  }
  return shaped(std::move(out));
}

// illuminate()'s arguments, the design first.
py::tuple argumentsOf(const Illumination& lit) {
  // The order is that of illuminateDesign's parameters and of the indices t[0] to t[4] in the
  // unpickling below; a new argument has to be added in all three places, and in the size check
  // there. A frequency the caller left out becomes None. Since equality and hash use this tuple,
  // illuminate(feed) and illuminate(feed, frequency_ghz=12) are unequal even where ray optics
  // gives both the same losses.
  return py::make_tuple(lit.design, lit.feed, lit.analysis,
                        lit.requestedFrequencyGHz, lit.unit);
}

// The call that makes it: Design(...).illuminate(feed, ...).
std::string illuminationRepr(const Illumination& lit) {
  std::string text = reprOf(lit.design) + ".illuminate(" + reprOf(lit.feed);
  // Arguments at their defaults are left out, so a plain call reads back as illuminate(feed)
  // alone.
  if (lit.analysis != "geometrical-optics")
    text += ", analysis=" + reprOf(py::str(lit.analysis));
  if (lit.requestedFrequencyGHz)
    text += ", frequency_ghz=" + reprOf(*lit.requestedFrequencyGHz);
  if (lit.unit != "m") text += ", unit=" + reprOf(py::str(lit.unit));
  return text + ")";
}

std::string illuminationHtml(const py::object& self) {
  const Illumination& lit = self.cast<const Illumination&>();
  // Reads through the Python properties, so the table shows the same numbers as they do, and the
  // choice between ray and physical optics is made in one place.
  auto value = [&](const char* name) {
    return figure(self.attr(name).cast<double>());
  };
  std::vector<FigureRow> rows = {
      {"Analysis", lit.analysis, ""},
      {"Spillover", value("spillover_db"), "dB"},
      {"Taper", value("taper_db"), "dB"},
      {"Feed level at the rim", value("edge_taper_db"), "dB"},
  };
  // diffraction_db and crosspol_db raise for a ray-optics illumination, so their rows may be asked
  // for under this condition only.
  if (lit.physicalOptics) {
    rows.push_back({"Diffraction", value("diffraction_db"), "dB"});
    rows.push_back({"Cross-polarisation", value("crosspol_db"), "dB"});
    rows.push_back({"Gain at " + ghz(lit.frequencyGHz),
                    figure(lit.physicalOptics->gainDb), "dBi"});
  }
  return htmlTable(illuminationRepr(lit), rows);
}

}  // namespace

// The length unit by its name as the dialog labels it: in, ft, mm or m.
const LengthUnit& unitNamed(const std::string& name) {
  const std::int32_t code = unitCodeNamed(name);
  // Code 0 stands for a name that is no unit; it must be turned away here because the result of
  // lengthUnit is dereferenced without a check.
  if (code == 0) throw py::value_error(unitRefusal());
  return *lengthUnit(code);
}

void bindIllumination(py::module_& module, py::class_<ModuleDesign>& design) {
  using py::arg;
  bindFeeds(module);
  bindFeedForms(module);

  py::class_<Illumination>(module, "Illumination", R"(
The aperture of a design lit by a feed, as after the dialog's feed
evaluation: its losses, the aperture distribution and the far-field
patterns. Made by Design.illuminate(feed, ...); it has no constructor of
its own.

Every method answers from the analysis that made it: by geometrical optics
u_pattern, angular_pattern, directivity_db and gain_dbi at any frequency;
by physical optics cut, diffraction_db, crosspol_db and fractions, and
directivity_db and gain_dbi at the analysis's own frequency and unit only,
while u_pattern and angular_pattern, which are ray-optics patterns, raise
ValueError naming cut. An Illumination pickles (by illuminate()'s
arguments, analysed again when loaded), copies and compares equal by them,
and its repr is the call that makes it.
)")
      .def_property_readonly(
          "spillover_db",
          [](const Illumination& lit) {
            // The analysis holds a power ratio, which is converted here; the ray-optics loss is in
            // decibels already.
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
            // The two are not the same quantity for a feed with a phase error: the physical-optics
            // figure includes it, while the ray-optics one leaves it to phase_db.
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
            // Told from the analysis actually held. The text the caller passed stays in
            // lit.analysis for the repr and for pickling.
            return analysisKindName(lit.physicalOptics
                                        ? AnalysisKind::kPhysicalOptics
                                        : AnalysisKind::kGeometricalOptics);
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
            // Also refuses a ray-optics illumination, before the other arguments are looked at.
            // The reference stays good while the lock is released below, since the running call
            // keeps lit alive.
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
            // Checked before the angles are copied, so an oversized request costs no further
            // memory.
            if (angles.size() > kMostFarFieldAngles)
              throw py::value_error(atMostFarFieldAngles());
            // A copy, because the loop below converts in place and the caller's array must keep
            // its degrees.
            std::vector<double> radians(angles.data(),
                                        angles.data() + angles.size());
            for (double& x : radians) {
              // The limits are in degrees, so the test has to come before the conversion: 90 is
              // tested as 90 and then becomes about 1.5708.
              if (const char* why = poCutAngleFault(x))
                throw py::value_error(why);
              x *= std::acos(-1.0) / 180.0;
            }
            std::vector<double> levels;
            try {
              py::gil_scoped_release unlocked;
              InterruptPoll poll(1);  // after every bounded block of angles
              levels = patternCut(a, which, radians, crosspol,
                                  [&] { poll.count(1); });
            } catch (const InterruptRaised&) {
              throw py::error_already_set();
            }
            // patternCut works on a flat list, in the row order of the angles; the levels go back
            // in that order into an array of the angles' shape, so an input of 2 by 3 gives 2 by
            // 3.
            py::array_t<double> out(shapeOf(angles));
            std::copy(levels.begin(), levels.end(), out.mutable_data());
            return shaped(std::move(out));
          },
          arg("plane"), arg("angles"), arg("crosspol") = false, R"(
By physical optics: the main reflector's far field in one plane, co-polar
in Ludwig's third definition in dB relative to boresight, floored at
-240 dB. Only the main reflector radiates here: the feed's spill past the
subreflector and the subreflector's own field are left out, so the cut
holds over the main beam and its first sidelobes, to about 3 wavelengths /
D radians from the axis (there within 2 dB of the whole sphere's; at 5 to
30 wavelengths / D it is 1.4 to 12 dB off). Design.radiation gives the whole
sphere.

Parameters
----------
plane : str
    "E" (phi = 0, along the feed's E-field), "H" or "45"; no default.
angles : float or array of float
    Angles off the axis (degrees, -180 to 180, negative ones in the plane's
    other half, phi + 180), any array shape; no default.
crosspol : bool
    True for the cross-polar field of the "45" plane relative to the
    co-polar boresight; default False.

Returns
-------
float or numpy.ndarray
    A float for a scalar, otherwise an array of float64 of the angles'
    shape (dB).

Raises
------
ValueError
    On an illumination by geometrical optics; for another plane; for
    crosspol in a plane other than "45"; for an angle that is not finite
    or outside -180 to 180, or more than 1000000 angles.
)")
      .def_property_readonly(
          "phase_db", [](const Illumination& lit) { return lit.phaseDb; },
          "The aperture's phase error of a CorrugatedHorn, GaussianBeamFeed "
          "or CutFileFeed (dB, 0 or negative): the loss of its co-polar "
          "phase about the design's feed point, 0 for the other feeds. By "
          "physical optics taper_db counts it.")
      .def_property_readonly(
          "feed_phase_centre",
          [](const Illumination& lit) -> std::optional<double> {
            if (!lit.placed) return std::nullopt;
            return lit.placed->phaseCentre;
          },
          "Of a CorrugatedHorn, GaussianBeamFeed or CutFileFeed: its phase "
          "centre at the reference frequency, fitted out to the design's "
          "rim, from its reference point (in the feed's unit): where the "
          "design puts the feed. None for the other feeds.")
      .def_property_readonly(
          "feed_defocus",
          [](const Illumination& lit) -> std::optional<double> {
            if (!lit.placed) return std::nullopt;
            // Finds the entry of the frequency the design was lit at, by exact equality. If no
            // entry has it, the answer is None, as for a feed without a field.
            for (const FeedAtFrequency& f : lit.placed->frequencies)
              if (f.frequencyGHz == lit.frequencyGHz) return f.defocus;
            return std::nullopt;
          },
          "Of a feed known by its field: how far its phase centre at this "
          "frequency lies in front of the one at the reference frequency "
          "(the axial defocus its phase carries). None for the other "
          "feeds.")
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
            refuseOnPhysicalOptics(lit, "u_pattern");
            const NormalisedAperture grid =
                normaliseAperture(lit.mapping.apertureRadius);
            const ApertureTable& amplitude = lit.aperture.apertureAmplitude;
            // The reference level, taken at U = 0 on every call, which makes the pattern 0 dB
            // there whatever values are asked. The magnitude is used because the integral may
            // carry a sign.
            const float peak = std::fabs(uSpaceIntegral(grid, amplitude, 0.0f));
            // The lambda holds grid, amplitude and peak by reference. That is sound because
            // mapOnWorkers returns only when its blocks are done.
            return mapOnWorkers(u, "u", [&](float value) {
              return uSpaceLevelDb(uSpaceIntegral(grid, amplitude, value),
                                   peak);
            });
          },
          arg("u"), R"(
The ray-optics pattern in U-space, U = sin(theta) D / wavelength: levels in
dB relative to the pattern at U = 0, floored at -240 dB. This is what the
dialog's U-space table shows when it starts at U = 0; a table that starts
elsewhere is relative to the largest value it has met since the feed
evaluation.

Parameters
----------
u : float or array of float
    U values, any array shape; no default.

Returns
-------
float or numpy.ndarray
    A float for a scalar, otherwise an array of float64 of the same shape
    (dB).

Raises
------
ValueError
    For a value that is not finite; on an illumination by physical optics,
    whose patterns are cut()'s.
)")
      .def(
          "angular_pattern",
          [](const Illumination& lit, const DoubleArray& angles,
             double frequencyGHz, const UnitName& unit, bool normalized) {
            // Comes first, so a physical-optics illumination is pointed to cut() even if the
            // frequency or unit is wrong too.
            refuseOnPhysicalOptics(lit, "angular_pattern");
            const AtFrequency at =
                atFrequency(lit, frequencyGHz, unitArgument(unit));
            const ApertureTable& amplitude = lit.aperture.apertureAmplitude;
            // What depends on the frequency is prepared once here and then read by all the
            // workers. The directivity matters for absolute levels: 20 dB below a boresight of 40
            // dBi is reported as 20 dBi.
            const AngularPattern pattern = angularPattern(
                lit.mapping.apertureRadius, amplitude, lit.mainDiameter,
                at.wavelength, at.directivityDb, normalized);
            return mapOnWorkers(angles, "angles", [&](float theta) {
              return angularLevelDb(pattern, amplitude, theta);
            });
          },
          arg("angles"), arg("frequency_ghz"), arg("unit") = "m",
          arg("normalized") = true, R"(
The ray-optics far-field pattern at the given angles off the axis, as the
dialog's angular table. Computed in C++ on the program's worker threads
(RINGFOCUS_THREADS sets their number), without the interpreter's lock.

Parameters
----------
angles : float or array of float
    Angles off the axis (degrees), any array shape; no default.
frequency_ghz : float
    The frequency (GHz), 0.1 to 3000; no default.
unit : str
    The design's length unit, "in", "ft", "mm" or "m" (the dialog's unit
    codes 1 to 4); default "m".
normalized : bool
    True (the default, the dialog's "Normalized pattern? y"): levels in dB
    relative to boresight; False: absolute levels in dBi, directivity_db
    plus the normalised level, without diffraction loss.

Returns
-------
float or numpy.ndarray
    A float for a scalar, otherwise an array of float64 of the angles'
    shape (dB or dBi).

Raises
------
ValueError
    For an angle that is not finite, a frequency that is not positive or
    outside 0.1 to 3000 GHz, another unit; on an illumination by physical
    optics, whose patterns are cut()'s.
)")
      .def(
          "directivity_db",
          [](const Illumination& lit, const DoubleArray& frequencies,
             const UnitName& unitArg) {
            const std::string unit = unitArgument(unitArg);
            requireFinite(frequencies, "frequency_ghz");
            py::array_t<double> out(shapeOf(frequencies));
            // One refused frequency makes the whole call raise, with no partial result. An empty
            // array skips the loop and comes back empty, with its unit checked but no frequency to
            // refuse.
            for (py::ssize_t i = 0; i < frequencies.size(); ++i) {
              const double f = frequencies.data()[i];
              if (lit.physicalOptics) {
                // By physical optics an array is accepted, but each element must be the analysis's
                // frequency, so every value returned is the same gain.
                requireAnalysedAt(lit, f, unit);
                out.mutable_data()[i] = lit.physicalOptics->gainDb;
              } else {
                out.mutable_data()[i] = static_cast<double>(
                    atFrequency(lit, f, unit).directivityDb);
              }
            }
            return shaped(std::move(out));
          },
          arg("frequency_ghz"), arg("unit") = "m", R"(
The directivity in dBi. By geometrical optics, as the dialog prints it:
10 log10((pi D / wavelength)^2) plus the spillover and taper losses,
without diffraction loss, at any frequency. By physical optics, the gain of
the main reflector's field on the axis, every loss in it, at the
illumination's own frequency and unit only.

Parameters
----------
frequency_ghz : float or array of float
    The frequency (GHz), 0.1 to 3000, any array shape; no default.
unit : str
    The design's length unit, "in", "ft", "mm" or "m"; default "m".

Returns
-------
float or numpy.ndarray
    A float for a scalar, otherwise an array of float64 of the same shape
    (dBi).

Raises
------
ValueError
    For a frequency that is not finite, not positive or outside 0.1 to
    3000 GHz, another unit; by physical optics, for a frequency or unit
    other than the analysis's (illuminate again for another).
)")
      .def(
          "gain_dbi",
          [](const Illumination& lit, double frequencyGHz, double surfaceRms,
             const UnitName& unitArg) {
            const std::string unit = unitArgument(unitArg);
            // Written as a negated comparison so that NaN is caught as well: NaN >= 0 is false.
            // Infinity passes that test and is stopped by the second.
            if (!(surfaceRms >= 0) || !std::isfinite(surfaceRms)) {
              throw py::value_error("surface_rms must not be negative");
            }
            // Must come before the gain is used: atFrequency would accept another valid frequency
            // for an amplitude feed, and the stored gain would then be paired with a wavelength it
            // was not computed for.
            if (lit.physicalOptics) requireAnalysedAt(lit, frequencyGHz, unit);
            const AtFrequency at = atFrequency(lit, frequencyGHz, unit);
            if (const char* why = surfaceRmsFault(
                    static_cast<float>(surfaceRms), at.wavelength))
              throw py::value_error(std::string("surface_rms ") + why);
            // Physical optics starts from its own gain, every loss in it.
            const double directivity = lit.physicalOptics
                                           ? lit.physicalOptics->gainDb
                                           : at.directivityDb;
            // The surface loss is negative or 0 and is added. An rms of 0.02 wavelengths gives (4
            // pi 0.02)^2, about 0.063, and so about -0.27 dB; an rms of 0 leaves the directivity
            // as it is.
            return directivity +
                   static_cast<float>(ruzeLossDb(static_cast<float>(surfaceRms),
                                                 at.wavelength));
          },
          arg("frequency_ghz"), arg("surface_rms") = 0.0, arg("unit") = "m",
          R"(
The gain in dBi: directivity_db (by physical optics, its own gain) plus the
surface loss 10 log10(exp(-(4 pi surface_rms / wavelength)^2)) of a
reflector surface whose rms error is surface_rms, as ringfocus-study's
gain_dbi.

Parameters
----------
frequency_ghz : float
    The frequency (GHz), 0.1 to 3000; no default.
surface_rms : float
    The surface's rms error (length, in `unit`), 0 or more; default 0.
unit : str
    The design's length unit, "in", "ft", "mm" or "m"; default "m".

Returns
-------
float
    The gain (dBi).

Raises
------
ValueError
    For a negative or not finite surface_rms, and as directivity_db.
)")
      .def("__repr__", &illuminationRepr)
      .def("_repr_html_", &illuminationHtml)
      .def("__eq__",
           [](const Illumination& a, const py::object& b) -> py::object {
             // Returning NotImplemented, and not False, lets Python ask the other operand; if that
             // has no answer either, == comes out False. The object is borrowed, so its reference
             // count is raised for the caller.
             if (!py::isinstance<Illumination>(b))
               return py::reinterpret_borrow<py::object>(Py_NotImplemented);
             // Compares the arguments through Python, so the design and the feed decide by their
             // own equality.
             return py::bool_(argumentsOf(a).equal(
                 argumentsOf(b.cast<const Illumination&>())));
           })
      .def("__hash__",
           [](const Illumination& lit) { return py::hash(argumentsOf(lit)); })
      .def(py::pickle(&argumentsOf, [](const py::tuple& t) {
        if (t.size() != 5) throw py::value_error("not a pickled Illumination");
        // Runs the whole illumination again, so loading one made by physical optics takes as long
        // as making it and can raise the same errors.
        return illuminateDesign(t[0].cast<const ModuleDesign&>(), AnyFeed{t[1]},
                                t[2].cast<std::string>(),
                                t[3].cast<std::optional<double>>(),
                                UnitName{t[4]});
      }));

  // The design is the function's first parameter and so becomes self. The defaults given here are
  // the ones illuminationRepr leaves out, so a change to either must be made in both.
  design.def("illuminate", &illuminateDesign, arg("feed"),
             arg("analysis") = "geometrical-optics",
             arg("frequency_ghz") = py::none(), arg("unit") = "m", R"(
The design's aperture lit by a feed: the aperture mapping and the feed
evaluation of the dialog, and with analysis="physical-optics" the
subreflector's and the main reflector's surface currents, which give the
losses, the gain and the patterns, the subreflector's diffraction counted.

Parameters
----------
feed : CosineFeed, EdgeTaperFeed, CosQFeed or TabulatedFeed
    The feed; no default.
analysis : str
    "geometrical-optics" (the default) or "physical-optics".
frequency_ghz : float or None
    The frequency (GHz) of a physical-optics analysis, which needs it;
    default None.
unit : str
    The design's length unit, "in", "ft", "mm" or "m"; default "m".

Returns
-------
Illumination

Raises
------
TypeError
    For a feed that is none of the four feed classes.
ValueError
    For another analysis; by physical optics, without frequency_ghz, for a
    frequency that is not positive, for a design with no exact geometry,
    and for one larger than physical optics takes: at most 3000
    wavelengths across the main reflector and 450 across the
    subreflector; "unit must be in, ft, mm or m".
)");
}

}  // namespace ringfocus::python
