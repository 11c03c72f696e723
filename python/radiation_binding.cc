/*
 * Gives Python a solved design's antenna field over the whole sphere, and from it gains, cuts,
 * envelope compliance, a power balance and cut files. radiateDesign checks its arguments, solves
 * the exact geometry, places the feed on it and keeps the finished sphere in a Radiation, which
 * the other entry points read without changing. Python arguments become plain C++ values first;
 * the long numerical work then runs with the interpreter lock released, under a poll that lets an
 * interrupt stop it; results turn into Python objects once the lock is held again. Computed fields
 * go through finiteOrRefused before they are returned, judged or written.
 */
#include "radiation_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "design/geometry/exact_design.h"
#include "design/input_rules.h"
#include "design/radiation/envelopes.h"
#include "design/radiation/radiation.h"
#include "design/units.h"
#include "design_binding.h"
#include "feed_binding.h"
#include "feed_forms_binding.h"
#include "float_arrays.h"
#include "illumination_binding.h"
#include "interrupt_poll.h"
#include "noise_binding.h"
#include "report/cut_file.h"
#include "staged_file.h"
#include "workers/table_workers.h"

namespace ringfocus::python {
namespace {

// Every number a call hands back must be finite; a sphere whose field is
// not refuses it.
void finiteOrRefused(std::span<const double> values) {
  // Stops at the first NaN or infinity of either sign; an empty span passes.
  for (double v : values)
    if (!std::isfinite(v)) throw py::value_error(kNotFiniteResult);
}

// The worker count, asked for anew at each call; whatever is noted while reading it goes to a
// local stream and is dropped. Callers run this with the interpreter lock released, so it must not
// touch a Python object.
int workers() {
  std::ostringstream notes;
  return tableWorkersFromEnvironment(notes);
}

// Cheap argument checks come first, then the geometry, then the physical-optics reach, so that bad
// input is refused before the long analysis starts. The returned Radiation holds the sphere
// together with the frequency and the diameter in wavelengths that later calls need.
Radiation radiateDesign(const ModuleDesign& design, const AnyFeed& feed,
                        double frequencyGHz, const std::string& unitName,
                        const std::string& hubText, double surfaceRms) {
  // The negated comparison also catches NaN, which is not >= 0; isfinite then catches positive
  // infinity. Zero, the default, is accepted.
  if (!(surfaceRms >= 0) || !std::isfinite(surfaceRms))
    throw py::value_error("surface_rms must not be negative");
  // A null pointer means the feed is not one given by a field. feedOf is then called with its
  // result dropped, so an object of the wrong kind is refused here, ahead of any fault in the
  // frequency, unit or hub.
  const FieldFeed* field = fieldFeedOf(feed.object);
  if (!field) (void)feedOf(feed.object, "feed");
  // The message is passed on without its first character. Both frequency checks look at the value
  // narrowed to float, while the analysis below uses the double as given.
  if (const char* message = refuseFrequency(static_cast<float>(frequencyGHz)))
    throw py::value_error(message + 1);
  // This check returns the tail of a sentence, so the argument's name is put in front of it.
  if (const char* why = frequencyFault(static_cast<float>(frequencyGHz)))
    throw py::value_error(std::string("frequency_ghz ") + why);
  const LengthUnit& unit = unitNamed(unitName);
  const std::optional<Hub> hub = hubNamed(hubText);
  if (!hub)
    throw py::value_error(
        "hub must be \"conducting\", \"absorbing\" or \"open\"");
  // The exact design is solved again from four numbers of the stored geometry and stays in the
  // design's own length unit; an empty result means these four admit no exact geometry.
  const SolvedGeometry& s = design.geometry;
  const std::optional<ExactDesign> exact = solveExactDesign(
      {s.focalLength, s.mainDiameter, s.subDiameter, s.feedHalfAngle});
  if (!exact) throw py::value_error("the design has no exact geometry");
  // Each principal plane as the feed gives it, an edge taper resolved at
  // this design's rim.
  // A feed that follows the frequency is placed on the design at it.
  const Antenna antenna = antennaOf(
      *exact,
      field
          ? illuminateWithField(*field, *exact, frequencyGHz).placed.field
          : FeedField::ofPattern(feedOf(feed.object, "feed"), s.feedHalfAngle),
      frequencyGHz, unit, surfaceRms);
  // The wavelength has to be in the same length unit as the diameters and the focal length,
  // because both the reach check and the ratio D / lambda below combine them directly.
  const double wavelength = antenna.wavelength;
  if (const char* why = physicalOpticsReachFault(wavelength, s.mainDiameter,
                                                 s.subDiameter, s.focalLength))
    throw py::value_error(why);
  // The sphere starts null and is filled in below. The third value is the diameter in wavelengths:
  // 2.4 m at a wavelength of 0.025 m gives 96. envelopeOf uses it to build the named envelopes.
  Radiation out{nullptr, frequencyGHz, s.mainDiameter / wavelength, {}};
  // The lock guard lives inside the try block, so unwinding takes the lock back before the handler
  // runs. That order matters: error_already_set picks up the interpreter's pending error and needs
  // the lock to do so.
  try {
    py::gil_scoped_release unlocked;
    InterruptPoll poll(1);  // after every bounded block of nodes
    WholeSphere sphere = analyseWholeSphere(antenna, *hub, 1.0, workers(),
                                            [&] { poll.count(1); });
    // Held as a shared pointer to const: copies of a Radiation share one sphere, and no later call
    // can alter it through this pointer.
    out.sphere = std::make_shared<const WholeSphere>(std::move(sphere));
  } catch (const InterruptRaised&) {
    throw py::error_already_set();
  }
  const WholeSphere& w = *out.sphere;
  const PoFractions& f = w.fractions;
  // Checks the scalar figures that come with the sphere, so power_balance can hand them out later
  // without another check. The temporary vector lives until the call ends, which keeps the span
  // over it valid.
  finiteOrRefused(std::vector<double>{w.mainBeamGainDb, w.absorbedInHub,
                                      w.feedAmplitude, f.missedSubreflector,
                                      f.pastMainRim, f.intoHole, f.onAperture});
  return out;
}

// Copies an array's values into a vector, refusing any outside lowest .. highest, both ends
// allowed: for 0 .. 180, 180 passes and 180.5 throws. Values are read straight from data(), so
// they must lie contiguously in memory. The shape is lost here; callers take it from the array
// again through shapeOf. An empty array gives an empty vector.
std::vector<double> finiteDegrees(const DoubleArray& values, const char* what,
                                  double lowest, double highest) {
  std::vector<double> out(values.data(), values.data() + values.size());
  // isfinite is needed beside the bounds, since NaN compares false with both and would slip
  // through.
  for (double v : out)
    if (!std::isfinite(v) || v < lowest || v > highest) {
      std::ostringstream text;
      text << what << " must lie within " << lowest << " .. " << highest
           << " degrees";
      throw py::value_error(text.str());
    }
  return out;
}

// Runs `work` without the lock, handing it a poll for an interrupt to call
// between its bounded blocks; an interrupt raises the interpreter's error.
template <typename Work>
auto polled(Work work) {
  // The result of `work` is built while the lock is still released, so `work` must neither touch
  // nor return Python objects. Other exceptions also leave with the lock held again, because the
  // guard is destroyed on the way out.
  try {
    py::gil_scoped_release unlocked;
    InterruptPoll poll(1);
    return work(PoPoll([&] { poll.count(1); }));
  } catch (const InterruptRaised&) {
    throw py::error_already_set();
  }
}

// The gains toward the pairs, refused if one is not finite.
GainsDbi gainsOf(const WholeSphere& sphere, const std::vector<double>& theta,
                 const std::vector<double>& phi) {
  // The vectors pair up by index: theta[i] goes with phi[i], so callers pass them at equal length.
  GainsDbi all = polled([&](const PoPoll& poll) {
    return gainsTowards(sphere, theta, phi, workers(), poll);
  });
  // All three sets are checked even when the caller returns fewer: a cut hands back co and cross,
  // yet is refused for a total that is not finite.
  finiteOrRefused(all.co);
  finiteOrRefused(all.cross);
  finiteOrRefused(all.total);
  return all;
}

// Broadcasts the two inputs, flattens them into index-matched pairs and writes the total gains
// back in the broadcast shape.
py::array_t<double> gainDbi(const Radiation& r, const DoubleArray& thetaDeg,
                            const DoubleArray& phiDeg) {
  py::module_ numpy = py::module_::import("numpy");
  // Shapes (181, 1) and (1, 4) become 181 x 4, or 724 directions. The limit is applied to this
  // product, since two short inputs can broadcast to a very large one.
  py::tuple both = numpy.attr("broadcast_arrays")(thetaDeg, phiDeg);
  // The broadcast views take no memory; their copies would.
  if (both[0].attr("size").cast<std::int64_t>() > kMostFarFieldAngles)
    throw py::value_error(atMostFarFieldAngles());
  // Broadcast views may repeat one element through zero strides, whereas finiteDegrees walks
  // memory value by value; the contiguous form makes both inputs real lists of equal length.
  const DoubleArray theta = numpy.attr("ascontiguousarray")(both[0]);
  const DoubleArray phi = numpy.attr("ascontiguousarray")(both[1]);
  const std::vector<double> thetas =
      finiteDegrees(theta, "theta_deg", 0.0, 180.0);
  const std::vector<double> phis = finiteDegrees(phi, "phi_deg", -360, 360);
  py::array_t<double> out(shapeOf(theta));
  std::ranges::copy(gainsOf(*r.sphere, thetas, phis).total, out.mutable_data());
  return out;
}

// Folds signed angles into the 0 .. 180 range that gainsOf takes, then returns both polarisations
// in the shape of theta_deg.
py::dict cutDbi(const Radiation& r, double phiDeg,
                const DoubleArray& thetaDeg) {
  // The single angle goes through the array check as an array of one value, so it gets the same
  // range test and message, and phi[0] exists below.
  const std::vector<double> phi =
      finiteDegrees(DoubleArray(py::float_(phiDeg)), "phi_deg", -360, 360);
  // Tested on the array's size before the angles are copied.
  if (thetaDeg.size() > kMostFarFieldAngles)
    throw py::value_error(atMostFarFieldAngles());
  const std::vector<double> thetas =
      finiteDegrees(thetaDeg, "theta_deg", -180.0, 180.0);
  // theta below 0 lies on the far side of the axis, at phi + 180 deg.
  std::vector<double> at, phis;
  // For phi_deg = 30, theta = -10 becomes the pair (10, 210) and theta = 10 becomes (10, 30). The
  // sum is not wrapped, so a plane at 360 gives 540 here; the -360 .. 360 rule holds for the
  // caller's angle alone.
  for (double t : thetas) {
    at.push_back(std::abs(t));
    phis.push_back(t < 0 ? phi[0] + 180.0 : phi[0]);
  }
  const GainsDbi g = gainsOf(*r.sphere, at, phis);
  py::array_t<double> co(shapeOf(thetaDeg)), cross(shapeOf(thetaDeg));
  std::ranges::copy(g.co, co.mutable_data());
  std::ranges::copy(g.cross, cross.mutable_data());
  py::dict out;
  out["co_dbi"] = co;
  out["cross_dbi"] = cross;
  return out;
}

// Turns the caller's argument into an Envelope: a string is looked up by name, anything else must
// convert to a pair of arrays. Strings are tested first, so a misspelt name gets the list of names
// as a ValueError rather than the table's TypeError.
Envelope envelopeOf(const Radiation& r, py::handle envelope) {
  if (py::isinstance<py::str>(envelope)) {
    const std::string name = envelope.cast<std::string>();
    // The antenna's size in wavelengths goes along with the name because an envelope's limits or
    // reach can depend on it, as S.580's does at D / lambda = 50.
    if (auto built = builtInEnvelope(name, r.wavelengthsAcross)) return *built;
    throw py::value_error(
        "envelope must be \"fcc-25.209-a1\", \"itu-s465\", \"itu-s580\" or "
        "a table (angles_deg, limits_dbi)");
  }
  std::pair<DoubleArray, DoubleArray> table;
  try {
    // A failed conversion would surface as pybind11's own cast error; it is caught to give the
    // caller a TypeError that says which forms are accepted.
    table = envelope.cast<std::pair<DoubleArray, DoubleArray>>();
  } catch (const py::cast_error&) {
    throw py::type_error(
        "envelope must be a name or a table (angles_deg, limits_dbi)");
  }
  const auto& [angles, limits] = table;
  // The row loop below indexes both arrays by the length of the first, so unequal lengths have to
  // be refused before it.
  if (angles.ndim() != 1 || limits.ndim() != 1 ||
      angles.size() != limits.size())
    throw py::value_error(
        "an envelope table is two 1-D arrays of the same length");
  if (static_cast<std::size_t>(angles.size()) > kMaxPatternRows)
    throw py::value_error(std::string("an envelope table has ") +
                          tooManyPatternRows());
  std::vector<EnvelopeRow> rows;
  for (py::ssize_t i = 0; i < angles.size(); ++i)
    rows.push_back({angles.data()[i], limits.data()[i]});
  // The result holds either a fault or the finished envelope; the fault is tested first because
  // std::get would throw on the wrong alternative.
  auto made = tableEnvelope(rows, "table");
  if (const auto* fault = std::get_if<PatternFileFault>(&made))
    throw py::value_error("envelope row " + std::to_string(fault->line) + ": " +
                          fault->what);
  return std::get<Envelope>(std::move(made));
}

// A figure over no angles (no exceedance, no spillover region) is None,
// never an infinity or NaN.
py::object figure(double value) {
  return std::isfinite(value) ? py::object(py::float_(value)) : py::none();
}

py::dict complianceDict(const Compliance& c) {
  py::dict d;
  d["envelope"] = c.envelope;
  d["plane_deg"] = c.planeDeg;
  d["applies"] = c.applies;
  // None stands for "no verdict", which a caller must tell apart from False; testing the value for
  // truth alone would confuse the two.
  d["verdict"] = c.hasVerdict ? py::object(py::bool_(c.passes)) : py::none();
  d["worst_exceedance_db"] = figure(c.worstExceedanceDb);
  d["worst_at_deg"] = figure(c.worstAtDeg);
  d["fraction_above"] = figure(c.fractionAbove);
  d["sidelobe_peaks"] = c.peaks;
  d["peaks_above_share"] = figure(c.peaksAboveShare);
  // These keys are present for the first built-in envelope and absent otherwise. The match is by
  // position in kBuiltInEnvelopes, so reordering that list would move them to another envelope.
  if (c.envelope == kBuiltInEnvelopes[0]) {
    d["allowance_fraction"] = figure(c.allowanceFraction);
    d["worst_outside_spillover_db"] = figure(c.worstOutsideSpillDb);
    d["worst_in_spillover_db"] = figure(c.worstInSpillDb);
  }
  return d;
}

// Builds the envelope and checks the plane before the field is computed, so a bad argument fails
// fast. Each cut is then judged on its own and the worst judgement returned; with a plane given
// there is just one.
py::dict compliance(const Radiation& r, const py::object& envelope,
                    std::optional<double> plane) {
  const Envelope e = envelopeOf(r, envelope);
  // The E-plane, the H-plane and the diagonal between them, used when the caller names no plane.
  std::vector<double> planes = {0.0, 90.0, 45.0};
  if (plane)
    planes = finiteDegrees(DoubleArray(py::float_(*plane)), "plane", -360, 360);
  const std::vector<SphereCut> cuts = polled([&](const PoPoll& poll) {
    return sphereCuts(*r.sphere, planes, cutAngles(*r.sphere, true), workers(),
                      poll);
  });
  std::vector<Compliance> found;
  // A NaN fails every comparison with a limit and could pass for a gain below it, so each cut is
  // checked before it is assessed.
  for (const SphereCut& cut : cuts) {
    finiteOrRefused(cut.coDbi);
    finiteOrRefused(cut.crossDbi);
    finiteOrRefused(cut.totalDbi);
    found.push_back(assessCompliance(e, cut));
  }
  return complianceDict(worstCompliance(found));
}

// Uniform records over both halves, -180 .. 180 deg, in one step: by
// default the finest of the compliance cuts, lambda / (4 D) radians.
void writeCut(const Radiation& r, const py::object& path,
              const DoubleArray& phisDeg, std::optional<double> stepDeg,
              const std::optional<std::string>& format) {
  const std::string name = pathOf(path);
  // A given format overrides the file name: "a.csv" with "ticra" is written as a Ticra cut.
  // Without one the ending decides, and case counts, so "a.CSV" is Ticra too. The length test
  // keeps size() - 4 from wrapping round on names shorter than four characters.
  if (format && *format != "csv" && *format != "ticra")
    throw py::value_error("format must be \"ticra\" or \"csv\"");
  const bool csv = format ? *format == "csv"
                          : name.size() >= 4 &&
                                name.compare(name.size() - 4, 4, ".csv") == 0;
  const std::vector<double> phis =
      finiteDegrees(phisDeg, "phis_deg", -360, 360);
  if (phisDeg.ndim() != 1 || phis.empty())
    throw py::value_error("phis_deg must be a 1-D array of angles");
  // Dividing by kDegreeDouble turns radians into degrees. With D / lambda = 100 the step is 0.0025
  // rad, about 0.1432 degrees.
  const double finest =
      r.sphere->wavelength / (4.0 * r.sphere->mainDiameter) / kDegreeDouble;
  const double step = stepDeg ? *stepDeg : finest;
  // Applies to the default step as well as to a given one; the negated comparison refuses NaN
  // along with zero and negatives.
  if (!std::isfinite(step) || !(step > 0) || step > 90)
    throw py::value_error("step_deg must be above 0 and at most 90");
  // Rounds up to a whole number of intervals, so the even step is not coarser than the one asked
  // for: 7 degrees gives 51.43, hence 52 intervals of about 6.923. The small subtraction keeps a
  // step that divides 360 from gaining an interval when the quotient lands a hair above a whole
  // number.
  const double intervals = std::ceil(360.0 / step - 1e-9);
  // Compared as doubles, before the conversion to an integer: a minute step can give a count too
  // large for size_t, or infinite, and converting that would be undefined. The + 1 counts the
  // record at the far end, so 52 intervals make 53 records in each plane.
  if ((intervals + 1) * static_cast<double>(phis.size()) >
      static_cast<double>(kMostFarFieldAngles))
    throw py::value_error(atMostFarFieldAngles());
  const auto count = static_cast<std::size_t>(intervals) + 1;
  const double even = 360.0 / intervals;
  std::vector<double> thetas(count);
  // Each angle comes from its index rather than from adding the step repeatedly, so rounding does
  // not build up towards 180.
  for (std::size_t i = 0; i < count; ++i)
    thetas[i] = -180.0 + static_cast<double>(i) * even;
  // The fields before the file: an interrupt or a field that is not finite
  // leaves nothing written.
  const std::vector<PolarCut> cuts = polled([&](const PoPoll& poll) {
    // The signed angles go to polarisedCut as they are, unlike in cutDbi, which folds them itself.
    // The reference to the newest cut is used within its own pass only, since the next
    // emplace_back may move the vector's elements.
    std::vector<PolarCut> all;
    for (double phi : phis) {
      PolarCut& cut = all.emplace_back(PolarCut{phi, -180.0, even, {}});
      for (const PolarisedField& f :
           polarisedCut(*r.sphere, phi, thetas, workers(), poll))
        cut.values.push_back({f.co, f.cross});
    }
    return all;
  });
  // A complex value is finite only if both its parts are, so the four real numbers are checked
  // separately.
  for (const PolarCut& cut : cuts)
    for (const auto& v : cut.values)
      finiteOrRefused(std::vector<double>{v.co.real(), v.co.imag(),
                                          v.cross.real(), v.cross.imag()});
  writeFile(name, [&](LineSink& lines) {
    if (csv) {
      writeCutCsv(lines, cuts);
    } else {
      // The title is for the Ticra form; the CSV form does without it. The stream prints six
      // significant digits by default, so 12.3456789 GHz reads 12.3457 here, while the fields were
      // computed at the full value.
      std::ostringstream title;
      title << "ringfocus whole sphere, " << r.frequencyGHz << " GHz, hub "
            << hubName(r.sphere->hub)
            << ", phases at the main reflector's vertex";
      writeTicraCut(lines, title.str(), cuts);
    }
  });
}

}  // namespace

// Registers the Radiation class and its methods, then adds the design's method that creates one.
// Default arguments are converted to Python objects while binding, so the list for phis_deg relies
// on the pybind11/stl.h include.
void bindRadiation(py::module_& module, py::class_<ModuleDesign>& design) {
  using py::arg;
  py::class_<Radiation> radiation(module, "Radiation", R"doc(
The antenna's far field over the whole sphere for a feed radiating one
watt: the feed's direct field, the subreflector's and the main reflector's
physical-optics currents (the main reflector driven by the subreflector's
exact near field) and what closes the central hole. theta runs 0 .. 180
degrees from the beam axis, phi = 0 is the feed's E-plane; gains are dBi
against the feed's total power, co- and cross-polar in Ludwig's third
definition. The feed's co-polar field radiates (its cross-polar field is
left out), and so are its horn, struts and second bounces.
)doc");
  radiation
      .def_property_readonly(
          "hub", [](const Radiation& r) { return hubName(r.sphere->hub); },
          "What closes the hole: \"conducting\", \"absorbing\" or \"open\".")
      .def_property_readonly(
          "power_balance",
          [](const Radiation& r) {
            // The radiated power is integrated over the sphere anew at each access, which makes
            // this property far costlier than hub; the other fractions were stored and checked
            // when the sphere was made. The dict is built after polled returns, with the lock
            // held.
            const WholeSphere& s = *r.sphere;
            const double radiated = polled([&](const PoPoll& poll) {
              return radiatedPower(s, workers(), poll);
            });
            finiteOrRefused(std::vector<double>{radiated});
            py::dict d;
            d["radiated"] = radiated;
            d["absorbed_in_hub"] = s.absorbedInHub;
            d["missed_subreflector"] = s.fractions.missedSubreflector;
            d["past_main_rim"] = s.fractions.pastMainRim;
            d["into_hole"] = s.fractions.intoHole;
            d["on_main_reflector"] = s.fractions.onAperture;
            return d;
          },
          "Fractions of the feed's watt: radiated over the sphere (the "
          "integral of the total field), taken by an absorbing hub, and "
          "where physical optics sends the feed's power.")
      .def("gain_dbi", &gainDbi, arg("theta_deg"), arg("phi_deg"), R"doc(
The gain (co- and cross-polar together) toward each direction.

Parameters
----------
theta_deg : array of float
    Angles from the beam axis, 0 to 180 degrees, broadcast against phi_deg;
    no default.
phi_deg : array of float
    Azimuths from the E-plane, -360 to 360 degrees; no default.

Returns
-------
numpy.ndarray
    float64 gains (dBi) of the broadcast shape.

Raises
------
ValueError
    For an angle outside its range or not finite, or more than 1000000
    directions.
)doc")
      .def("cut", &cutDbi, arg("phi_deg"), arg("theta_deg"), R"doc(
The cut in the plane phi_deg over both halves.

Parameters
----------
phi_deg : float
    The plane's azimuth from the E-plane (degrees); no default.
theta_deg : array of float
    Angles from -180 to 180 degrees, negative ones at phi_deg + 180, any
    shape; no default.

Returns
-------
dict
    "co_dbi" and "cross_dbi": float64 arrays of theta_deg's shape (dBi).

Raises
------
ValueError
    For an angle outside its range or not finite.
)doc")
      .def("compliance", &compliance, arg("envelope"),
           arg("plane") = py::none(), R"doc(
The pattern against a sidelobe envelope, on a cut over both halves in steps
of lambda / (4 D) to 48 degrees and 0.25 degree beyond.

Parameters
----------
envelope : str or (array of float, array of float)
    "fcc-25.209-a1", "itu-s465", "itu-s580", or a table (angles_deg,
    limits_dbi), linear in log(theta), whose rows follow the envelope
    file's rules; no default.
plane : float or None
    The cut's plane in degrees from the E-plane; default None, the worst of
    the E-, H- and 45 degree planes.

Returns
-------
dict
    verdict (True, False, or None for S.465 and where S.580 does not apply,
    below D / lambda = 50), worst_exceedance_db and worst_at_deg,
    fraction_above (of the envelope's angles), sidelobe_peaks and
    peaks_above_share, and for 47 CFR 25.209(a)(1) allowance_fraction,
    worst_outside_spillover_db and worst_in_spillover_db.

Raises
------
ValueError
    For an unknown envelope, a table against its rules, or a plane that is
    not finite.
)doc")
      .def("write_cut", &writeCut, arg("path"),
           arg("phis_deg") = std::vector<double>{0.0, 90.0, 45.0},
           arg("step_deg") = py::none(), arg("format") = py::none(), R"doc(
Writes the cuts over both halves, theta from -180 to 180 degrees in one
even step, as a Ticra polar cut file (Ludwig's third definition, co- and
cross-polar, |co|^2 + |cross|^2 the gain over isotropic, phases at the main
reflector's vertex with time factor exp(+j w t), said in each cut's header
line) or as CSV.

Parameters
----------
path : str or os.PathLike
    The file; no default.
phis_deg : array of float
    The cuts' planes (degrees from the E-plane); default [0, 90, 45].
step_deg : float or None
    The step; default None, lambda / (4 D) radians made to divide 360.
format : str or None
    "ticra" or "csv"; default None, CSV for a path ending in .csv.

Returns
-------
None

Raises
------
ValueError
    For a format, a step or angles outside their rules.
OSError
    With the program's fault text when the file cannot be written.
)doc");

  // Adds further members to the class object made above, so it has to follow that registration.
  bindRadiationNoise(radiation);

  // Placed after the Radiation class so that pybind11 already knows the return type when it writes
  // this method's signature. Everything after feed must be passed by keyword.
  design.def("radiation", &radiateDesign, arg("feed"), py::kw_only(),
             arg("frequency_ghz"), arg("unit") = "m", arg("hub") = "conducting",
             arg("surface_rms") = 0.0, R"doc(
The design's radiation over the whole sphere.

Parameters
----------
feed : CosineFeed, EdgeTaperFeed, CosQFeed or TabulatedFeed
    The feed; no default.
frequency_ghz : float
    The frequency (GHz); no default.
unit : str
    The design's length unit, "in", "ft", "mm" or "m"; default "m".
hub : str
    What closes the main reflector's hole: "conducting" (a flat conducting
    disc at the inner edge's height), "absorbing" (what falls into the hole
    is lost) or "open" (it passes behind the reflector); default
    "conducting".
surface_rms : float
    The main reflector's rms surface error (length), which lowers its
    reflected field by Ruze's factor as the gain's budget does; default 0.

Returns
-------
Radiation

Raises
------
TypeError
    For a feed that is none of the four feed classes.
ValueError
    For a frequency, unit, hub or surface_rms outside its rules, a design
    without an exact geometry, or one beyond physical optics' reach.
)doc");
}

}  // namespace ringfocus::python
