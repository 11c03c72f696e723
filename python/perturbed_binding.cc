/*
 * Analyses a design with displaced parts, tilts and struts, and answers questions about its far
 * field. perturbDesign does the ray tracing once and keeps the aperture field with a few reference
 * figures; the methods then sum that field at the angles asked for. Angles pass through shared
 * checks for finiteness, range, number and the widest angle the sampling supports before any sum
 * starts. cut, pattern and write_cut work in pieces without the interpreter's lock and poll for
 * signals in between. The call's own arguments are kept beside the results and serve for pickling,
 * comparison, hashing and the repr.
 */
#include "perturbed_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "design/geometry/design_check.h"
#include "design/input_rules.h"
#include "design/pattern/pattern_rows.h"
#include "design/perturbed/aperture_field.h"
#include "design/units.h"
#include "design_binding.h"
#include "feed_binding.h"
#include "float_arrays.h"
#include "illumination_binding.h"
#include "interrupt_poll.h"
#include "report/cut_file.h"
#include "staged_file.h"
#include "unit_argument.h"
#include "value_display.h"
#include "workers/table_workers.h"

namespace ringfocus::python {
namespace {

// A far-field angle costs a sum over some 12,000 aperture samples: the
// files and grids are bounded to keep a call within seconds, and a long
// one polls for signals after every kCutTermsPerPiece of those terms.
constexpr py::ssize_t kMostAngles = kMostFarFieldAngles;

// Filled by perturbDesign and only read afterwards. The peak's theta and phi are in radians and
// beamwidthDeg is in degrees, so the properties convert the first two and not the last. The
// arguments are Python objects: copying or destroying a PerturbedDesign needs the interpreter's
// lock.
struct PerturbedDesign {
  ReflectorSystem system;
  ApertureField field;
  double frequencyGHz;
  double referenceGainDb;  // the unperturbed antenna at boresight
  double beamwidthDeg;     // the unperturbed antenna's, phi = 0 cut
  BeamPeak peak;
  double blockageDb;
  // perturbed()'s arguments, the Design first: what it pickles as, is
  // equal by and shows in its repr.
  py::tuple arguments;
};

// Read again for each computation; the notes go to a stream that is dropped.
int workers() {
  std::ostringstream notes;
  return tableWorkersFromEnvironment(notes);
}

// Returns the value so that the check can wrap an argument where it is used.
double finiteValue(double value, const char* what) {
  if (!std::isfinite(value))
    throw py::value_error(std::string(what) + " must be finite");
  return value;
}

Vec3 offsetOf(const std::array<double, 3>& v, const char* what) {
  return {finiteValue(v[0], what), finiteValue(v[1], what),
          finiteValue(v[2], what)};
}

PerturbedDesign perturbDesign(const ModuleDesign& design, const AnyFeed& feed,
                              double frequencyGHz, const std::string& unitName,
                              const std::array<double, 3>& feedOffset,
                              const std::array<double, 3>& subOffset,
                              const std::array<double, 2>& subTilt,
                              const std::array<double, 3>& struts,
                              const std::array<double, 2>& feedTilt) {
  // pybind11 turns a std::array into a list, which cannot be hashed; __hash__ hashes these
  // arguments, so they are made tuples.
  auto tuple = [](const auto& values) { return py::tuple(py::cast(values)); };
  // The order is fixed: perturbedRepr and the unpickling read these nine entries by index. They
  // are the caller's values, tilts still in degrees and lengths in the caller's unit, so that
  // running the call again with them gives the same design.
  const py::tuple arguments = py::make_tuple(
      objectOf(design), feed.object, frequencyGHz, unitName, tuple(feedOffset),
      tuple(subOffset), tuple(subTilt), tuple(struts), tuple(feedTilt));
  const LengthUnit& unit = unitNamed(unitName);
  // The rule is applied to the frequency in single precision, while the computation keeps the
  // double. The message comes with one leading character that is skipped.
  if (const char* message = refuseFrequency(static_cast<float>(frequencyGHz)))
    throw py::value_error(message + 1);
  const SolvedGeometry& s = design.geometry;
  // Dimensions that describe no reflector pair leave the trace's searches
  // nothing to converge on (seconds a call, and no numbers).
  if (checkDesign(s, true) != DesignFault::kNone)
    throw py::value_error(
        "The design's dimensions are not a design; there is nothing to "
        "perturb");
  // The four dimensions of the solved geometry are solved again as an ExactDesign, and the tracing
  // below works on that result; an empty one means there is nothing to trace.
  const std::optional<ExactDesign> exact = solveExactDesign(
      {s.focalLength, s.mainDiameter, s.subDiameter, s.feedHalfAngle});
  if (!exact) throw py::value_error("The design has no solution to perturb");
  // From here on p holds radians, while the arguments keep degrees. The tilt rule further down is
  // applied to the arguments for that reason.
  Perturbation p;
  p.feedOffset = offsetOf(feedOffset, "feed_offset");
  p.subreflectorOffset = offsetOf(subOffset, "subreflector_offset");
  p.subreflectorTiltX =
      finiteValue(subTilt[0], "subreflector_tilt") * kDegreeDouble;
  p.subreflectorTiltY =
      finiteValue(subTilt[1], "subreflector_tilt") * kDegreeDouble;
  p.feedTiltX = finiteValue(feedTilt[0], "feed_tilt") * kDegreeDouble;
  p.feedTiltY = finiteValue(feedTilt[1], "feed_tilt") * kDegreeDouble;
  // The finiteness checks run before the rule and before the count is cast to int below: casting a
  // NaN or an infinity to int is undefined.
  if (const std::optional<StrutFault> fault = strutsFault(
          finiteValue(struts[0], "struts"), finiteValue(struts[1], "struts"),
          finiteValue(struts[2], "struts"), s.mainDiameter,
          0.5 * s.subDiameter)) {
    throw py::value_error(std::string(fault->subject) + " " + fault->predicate);
  }
  p.struts = {static_cast<int>(struts[0]), struts[1], struts[2]};
  // The limit holds for the length of the whole displacement: with a main diameter of 1, an offset
  // of (0.08, 0.08, 0) is 0.113 long and is refused at a limit of 0.1 although neither component
  // reaches it.
  for (const Vec3& v : {p.feedOffset, p.subreflectorOffset}) {
    if (const char* why =
            offsetFault(std::hypot(v.x, v.y, v.z), s.mainDiameter))
      throw py::value_error(why);
  }
  // Tilts are judged one axis at a time, in degrees, unlike the offsets.
  for (double tilt : {subTilt[0], subTilt[1], feedTilt[0], feedTilt[1]}) {
    if (const char* why = tiltFault(tilt)) throw py::value_error(why);
  }

  // Each principal plane as the feed gives it, an edge taper resolved at
  // this design's rim.
  const Antenna antenna = antennaOf(
      *exact,
      FeedField::ofPattern(feedOf(feed.object, "feed"), s.feedHalfAngle),
      frequencyGHz, unit);
  const int n = workers();
  // The fields are given by position, so their order in the struct matters. The empty field, the
  // peak and the zeros are filled in below; blockageDb stays 0 when there are no struts.
  PerturbedDesign out{
      ringFocusSystem(antenna, p), {}, frequencyGHz, 0, 0, {}, 0, arguments};
  // Declared after `out` and `arguments`, so that on any way out the lock is taken back before
  // these Python references are released. Nothing below may touch a Python object; throwing
  // value_error is allowed, since it is a plain C++ exception until pybind11 translates it.
  py::gil_scoped_release unlocked;
  // One sampling serves all the fields, because their gains are subtracted from one another below.
  const ApertureSampling sampling{};
  // The empty perturbation makes this the perfect antenna, from which the reference gain and the
  // beamwidth are taken.
  const ApertureField clear = illuminateAperture(antenna, {}, sampling, n);
  out.field = illuminateAperture(out.system, antenna.feed, frequencyGHz,
                                 antenna.wavelength, sampling, n);
  out.referenceGainDb = gainDb(farField(clear, 0, 0));
  out.beamwidthDeg = halfPowerBeamwidth(clear, 0) / kDegreeDouble;
  out.peak = beamPeak(out.field, n);
  // The struts' cost is found by tracing the same displaced design a second time without them.
  // Both gains are taken at their own beam's peak: 49.6 dBi with struts and 50.0 dBi without give
  // -0.4 dB, free of the loss that the displacements cause.
  if (p.struts.count > 0) {
    Perturbation open = p;
    open.struts = {};
    const ApertureField unblocked =
        illuminateAperture(antenna, open, sampling, n);
    out.blockageDb = out.peak.gainDb - beamPeak(unblocked, n).gainDb;
  }
  // A design at the edge of what its numbers hold, or a subreflector moved
  // so far that no ray finds the main reflector, gives no field.
  const double spilloverShare = out.field.spilloverPower / out.field.feedPower;
  // Tested once here, so that the properties and the repr never have to deal with a NaN or an
  // infinity in these figures.
  for (double v :
       {out.referenceGainDb, out.beamwidthDeg, out.peak.gainDb, out.peak.theta,
        out.peak.phi, out.blockageDb, spilloverShare})
    if (!std::isfinite(v)) throw py::value_error(kNotFiniteResult);
  // A share of 1 would leave spillover_db with the logarithm of 0.
  if (!(spilloverShare < 1))
    throw py::value_error("no ray from the feed reaches the aperture");
  return out;
}

// Every angle in -180 .. 180 degrees, as radians.
std::vector<double> radians(const DoubleArray& degrees, const char* what) {
  // The number of angles is tested before the vector is allocated. The result is flat whatever the
  // array's shape; a caller that needs the shape takes it from the array again.
  requireFinite(degrees, what);
  if (degrees.size() > kMostAngles)
    throw py::value_error(std::string(what) + ": " + atMostFarFieldAngles());
  std::vector<double> out(static_cast<std::size_t>(degrees.size()));
  for (py::ssize_t i = 0; i < degrees.size(); ++i) {
    const double angle = degrees.data()[i];
    if (const char* why = perturbedAngleFault(angle))
      throw py::value_error(std::string(what) + ": " + why);
    out[static_cast<std::size_t>(i)] = angle * kDegreeDouble;
  }
  return out;
}

// Returns degrees, unlike radians() above; callers convert where they need to.
double angleValue(double degrees, const char* what) {
  if (const char* why = perturbedAngleFault(finiteValue(degrees, what)))
    throw py::value_error(std::string(what) + ": " + why);
  return degrees;
}

// The far field at `thetas` in the cut `phi`, in pieces of a bounded
// number of terms with a poll for signals after each; without the lock.
std::vector<FarField> polledCut(const ApertureField& field, double phi,
                                const std::vector<double>& thetas,
                                InterruptPoll& poll) {
  // The cost of a piece is its angles times the field's elements, so the angles per piece are the
  // budget divided by the elements: a budget of 1,200,000 terms and 12,000 elements would give
  // 100. The inner bound avoids a division by 0 for an empty field, and the outer one keeps at
  // least one angle per piece, without which the loop would not advance.
  const std::size_t step = static_cast<std::size_t>(std::max(
      1.0, kCutTermsPerPiece / std::max<double>(1.0, field.elements.size())));
  std::vector<FarField> out;
  out.reserve(thetas.size());
  for (std::size_t first = 0; first < thetas.size(); first += step) {
    const std::size_t last = std::min(thetas.size(), first + step);
    const std::vector<double> piece(thetas.begin() + first,
                                    thetas.begin() + last);
    const std::vector<FarField> cut = farFieldCut(field, phi, piece, workers());
    out.insert(out.end(), cut.begin(), cut.end());
    // One unit is one piece. InterruptRaised passes through here to the caller, whose handler runs
    // with the lock held again, and the partial result is dropped.
    poll.count(1);
  }
  return out;
}

// The widest angle from the axis the design's far field is asked at: where
// its aperture samples stop aliasing, less the beam's squint (the aliased
// lobes move with the beam's direction).
double trustedAngle(const PerturbedDesign& d) {
  // A reach of 0.30 rad with a squint of 0.02 rad leaves 0.28 rad. When the squint exceeds the
  // reach the limit is 0, not negative, and only the axis itself is accepted.
  return std::max(0.0,
                  trustedFarFieldAngle(d.field.wavelength, d.field.largestGap) -
                      d.peak.theta);
}

// Refuses angles (radians, either sign) wider than the trusted one.
void requireTrusted(const PerturbedDesign& d, std::span<const double> thetas,
                    const char* what) {
  const double limit = trustedAngle(d);
  // Written as a negated comparison so that a NaN is refused as well.
  for (double t : thetas)
    if (!(std::abs(t) <= limit))
      throw py::value_error(farFieldAngleFault(what, limit));
}

py::object cutDb(const PerturbedDesign& d, double phiDeg,
                 const DoubleArray& thetaDeg) {
  // The checks and the allocation need the interpreter, so they come before the lock is released.
  const std::vector<double> thetas = radians(thetaDeg, "theta_deg");
  requireTrusted(d, thetas, "theta_deg");
  angleValue(phiDeg, "phi_deg");
  py::array_t<double> out(shapeOf(thetaDeg));
  // The raw pointer is taken while the lock is held; writing through it afterwards makes no Python
  // call.
  double* values = out.mutable_data();
  try {
    py::gil_scoped_release unlocked;
    InterruptPoll poll(1);
    const std::vector<FarField> cut =
        polledCut(d.field, phiDeg * kDegreeDouble, thetas, poll);
    // Both terms are gains in dBi, so the difference is relative to the perfect antenna: 20 dBi
    // against a reference of 50 dBi is -30 dB. At the axis of a damaged beam the value is
    // therefore not 0.
    for (std::size_t i = 0; i < cut.size(); ++i)
      values[i] = gainDb(cut[i]) - d.referenceGainDb;
  } catch (const InterruptRaised&) {
    // The signal handler's exception is still set in the interpreter; this picks it up and raises
    // it unchanged, KeyboardInterrupt for Ctrl-C.
    throw py::error_already_set();
  }
  // Turns the result for a scalar theta_deg into a float.
  return shaped(std::move(out));
}

py::array_t<double> patternDb(const PerturbedDesign& d,
                              const DoubleArray& thetaDeg,
                              const DoubleArray& phiDeg) {
  // The bound is on the product, since the work grows with the number of grid points and not with
  // either axis alone.
  if (thetaDeg.ndim() != 1 || phiDeg.ndim() != 1 ||
      thetaDeg.size() * phiDeg.size() > kMostAngles)
    throw py::value_error(
        std::string("theta_deg and phi_deg must be 1-D arrays of ") +
        atMostFarFieldAngles() + " in all");
  const std::vector<double> thetas = radians(thetaDeg, "theta_deg");
  const std::vector<double> phis = radians(phiDeg, "phi_deg");
  requireTrusted(d, thetas, "theta_deg");
  py::array_t<double> out({thetaDeg.size(), phiDeg.size()});
  double* values = out.mutable_data();
  try {
    py::gil_scoped_release unlocked;
    // One poll is shared by all the cuts.
    InterruptPoll poll(1);
    for (std::size_t j = 0; j < phis.size(); ++j) {
      const std::vector<FarField> cut =
          polledCut(d.field, phis[j], thetas, poll);
      // The sums run along theta at a fixed phi, but the array is stored with phi running fastest,
      // so a cut is written with a stride of phis.size(): with 3 azimuths, theta index 2 and phi
      // index 1 go to element 2 * 3 + 1 = 7.
      for (std::size_t i = 0; i < cut.size(); ++i)
        values[i * phis.size() + j] = gainDb(cut[i]) - d.referenceGainDb;
    }
  } catch (const InterruptRaised&) {
    throw py::error_already_set();
  }
  return out;
}

// The first sidelobe of the cut of azimuth phi through the beam's peak:
// eight of the perfect antenna's beamwidths either side of the peak, in
// steps of a fortieth.
std::optional<double> firstSidelobe(const PerturbedDesign& d, double phiDeg) {
  angleValue(phiDeg, "phi_deg");
  const double beam = d.beamwidthDeg * kDegreeDouble;
  std::vector<double> offsets;
  // 641 offsets from -8 to +8 beamwidths, with the peak itself in the middle at index 320.
  // Multiplying the integer, rather than adding up a step, keeps that middle offset exactly 0.
  for (int i = -320; i <= 320; ++i) offsets.push_back(i * beam / 40.0);
  // Eight beamwidths stay well within the sampling's reach for any design
  // (the gap and the beamwidth both scale with the wavelengths across);
  // the check keeps it so.
  requireTrusted(d, offsets, "the sidelobe search");
  // Holds to the end of the function: the result is a plain optional, which pybind11 turns into a
  // float or None once the lock is back.
  py::gil_scoped_release unlocked;
  // The offsets are measured from the beam's peak and not from the axis, so a squinted beam is
  // searched evenly on both sides.
  const std::vector<FarField> cut = farFieldCutThrough(
      d.field, d.peak, phiDeg * kDegreeDouble, offsets, workers());
  std::vector<double> db;
  for (const FarField& f : cut) db.push_back(gainDb(f));
  return firstSidelobeDb(db);
}

void writeCut(const PerturbedDesign& d, const py::object& path,
              const DoubleArray& phisDeg, double thetaStart, double thetaStep,
              std::int64_t count, const std::optional<std::string>& format) {
  const std::string name = pathOf(path);
  // A given format wins over the file's name. Without one, a name ending in .csv, in lower case,
  // selects CSV and any other name Ticra; a name shorter than four characters is not compared.
  const bool csv = format ? *format == "csv"
                          : name.size() >= 4 &&
                                name.compare(name.size() - 4, 4, ".csv") == 0;
  if (format && *format != "csv" && *format != "ticra")
    throw py::value_error("format must be \"ticra\" or \"csv\"");
  // Bounding the count first keeps the product with the number of azimuths, formed next, from
  // overflowing.
  if (count < 1 || count > kMostAngles)
    throw py::value_error("count must be 1 to " + std::to_string(kMostAngles));
  if (phisDeg.ndim() != 1 || phisDeg.size() < 1 ||
      phisDeg.size() * count > kMostAngles)
    throw py::value_error(std::string("phis_deg must be a 1-D array, with ") +
                          atMostFarFieldAngles() + " in all");
  // Every angle of the file, its last included, must be one the cut takes.
  angleValue(thetaStart, "theta_start");
  finiteValue(thetaStep, "theta_step");
  // The angles are evenly spaced, so when the first and the last are in range those between them
  // are too. For a start of -10, a step of 0.5 and a count of 41 the last is -10 + 40 * 0.5 = 10.
  // A negative step works the same way, and a count of 1 tests the start twice.
  angleValue(thetaStart + static_cast<double>(count - 1) * thetaStep,
             "theta_start + (count - 1) theta_step");
  const std::vector<double> phis = radians(phisDeg, "phis_deg");
  const double thetaEnd =
      thetaStart + static_cast<double>(count - 1) * thetaStep;
  // The two ends are enough here as well, because the limit is the same on both sides of the axis.
  const double ends[] = {thetaStart * kDegreeDouble, thetaEnd * kDegreeDouble};
  requireTrusted(d, ends, "every theta of the cut");
  std::vector<double> thetas(static_cast<std::size_t>(count));
  // Computed from the index, so that rounding does not build up along a long cut.
  for (std::size_t i = 0; i < thetas.size(); ++i)
    thetas[i] =
        (thetaStart + static_cast<double>(i) * thetaStep) * kDegreeDouble;
  // Computed first, without the interpreter's lock, then staged and put in
  // place whole, as the other exports are.
  std::vector<PolarCut> cuts;
  // No file has been touched yet: an interrupt during the sums leaves the old file as it was.
  try {
    py::gil_scoped_release unlocked;
    InterruptPoll poll(1);
    for (std::size_t j = 0; j < phis.size(); ++j) {
      // The cut carries its azimuth and angles in degrees for the file, while the sums take
      // radians.
      cuts.push_back({phisDeg.data()[j], thetaStart, thetaStep,
                      polledCut(d.field, phis[j], thetas, poll)});
    }
  } catch (const InterruptRaised&) {
    throw py::error_already_set();
  }
  // Runs with the interpreter's lock held again, after all cuts are complete; the callback only
  // formats them.
  writeFile(name, [&](LineSink& lines) {
    if (csv) {
      writeCutCsv(lines, cuts);
    } else {
      std::ostringstream title;
      // The stream's default precision shows six significant digits, so 10.1234567 appears as
      // 10.1235 in the title; the sums use the full value.
      title << "ringfocus perturbed design, " << d.frequencyGHz << " GHz";
      writeTicraCut(lines, title.str(), cuts);
    }
  });
}

// The call that makes it, with the arguments that differ from their
// defaults: Design(...).perturbed(feed, 11.7, feed_offset=(0.01, 0, 0)).
std::string perturbedRepr(const PerturbedDesign& d) {
  // Entries 0 to 2 are the Design, the feed and the frequency, which are always shown; 3 is the
  // unit and 4 to 8 are the tuples.
  const py::tuple& a = d.arguments;
  std::string text =
      reprOf(a[0]) + ".perturbed(" + reprOf(a[1]) + ", " + reprOf(a[2]);
  if (a[3].cast<std::string>() != "m") text += ", unit=" + reprOf(a[3]);
  // These names have to follow the order of entries 4 to 8, since they are paired by index.
  const char* keys[] = {"feed_offset", "subreflector_offset",
                        "subreflector_tilt", "struts", "feed_tilt"};
  for (std::size_t k = 0; k < 5; ++k) {
    // A tuple is left out only when all its numbers are 0, the default; a strut width given with a
    // count of 0 is still shown, because it counts in the comparison.
    bool zero = true;
    for (const py::handle v : py::reinterpret_borrow<py::tuple>(a[4 + k]))
      zero = zero && v.cast<double>() == 0;
    if (!zero) text += std::string(", ") + keys[k] + "=" + reprOf(a[4 + k]);
  }
  return text + ")";
}

}  // namespace

void bindPerturbed(py::module_& module, py::class_<ModuleDesign>& design) {
  using py::arg;
  // The class is registered before perturbed() is bound at the end, so that the method's signature
  // in help() shows the Python name of what it returns.
  py::class_<PerturbedDesign>(module, "PerturbedDesign", R"doc(
A design built with displacements, a tilt and struts, analysed in 3-D: rays
from the feed's phase centre traced exactly through both reflectors, the
aperture field integrated to the far field. Gains are over isotropic, of
all the feed radiates (spillover and blockage included). Made by
Design.perturbed(feed, frequency_ghz, ...); it has no constructor of its
own. A PerturbedDesign pickles (by perturbed()'s arguments, analysed again
when loaded), copies and compares equal by them, and its repr is the call
that makes it.
)doc")
      .def_property_readonly(
          "directivity_db",
          [](const PerturbedDesign& d) { return d.peak.gainDb; },
          "The gain at the beam's peak, dBi.")
      .def_property_readonly(
          "unperturbed_directivity_db",
          [](const PerturbedDesign& d) { return d.referenceGainDb; },
          "The perfect antenna's gain at boresight, dBi.")
      .def_property_readonly(
          "gain_loss_db",
          [](const PerturbedDesign& d) {
            return d.peak.gainDb - d.referenceGainDb;
          },
          "directivity_db minus unperturbed_directivity_db (0 or less).")
      .def_property_readonly(
          "squint_deg",
          [](const PerturbedDesign& d) { return d.peak.theta / kDegreeDouble; },
          "The beam peak's angle from the axis, degrees.")
      .def_property_readonly(
          "squint_phi_deg",
          [](const PerturbedDesign& d) { return d.peak.phi / kDegreeDouble; },
          "The azimuth of the beam's peak, degrees from x.")
      .def_property_readonly(
          "beamwidth_deg",
          [](const PerturbedDesign& d) { return d.beamwidthDeg; },
          "The perfect antenna's half-power beamwidth (phi = 0), degrees.")
      .def_property_readonly(
          "blockage_db", [](const PerturbedDesign& d) { return d.blockageDb; },
          "The struts' cost at the peak, dB (0 or less; 0 without struts).")
      .def_property_readonly(
          "spillover_db",
          [](const PerturbedDesign& d) {
            // Spilling 5 % of the feed's power gives 10 log10(0.95) = -0.22 dB. perturbDesign has
            // refused shares of 1 and above, so the logarithm's argument is positive.
            return 10 *
                   std::log10(1 - d.field.spilloverPower / d.field.feedPower);
          },
          "The power missing either reflector, as a loss in dB.")
      .def_property_readonly(
          "max_theta_deg",
          [](const PerturbedDesign& d) {
            return trustedAngle(d) / kDegreeDouble;
          },
          R"doc(The widest angle from the axis (degrees, either side) that cut,
pattern and write_cut take: the trace sums samples of the aperture, and
beyond this angle the sum aliases (its error rises from 90 dB below the
peak toward 40 dB below). Wider angles are refused with this range;
Design.radiation has the unperturbed antenna's whole sphere.)doc")
      .def("cut", &cutDb, arg("phi_deg"), arg("theta_deg"), R"doc(
The pattern in the cut at azimuth phi_deg, in dB relative to the perfect
antenna's boresight gain.

Parameters
----------
phi_deg : float
    The cut's azimuth (degrees from x); no default.
theta_deg : float or array of float
    Angles from the axis (degrees, negative on the far side of the axis,
    that is in the plane's other half, phi_deg + 180), any array shape, each
    within max_theta_deg either side; no default.

Returns
-------
float or numpy.ndarray
    A float for a scalar, otherwise an array of float64 of theta_deg's
    shape (dB).

Raises
------
ValueError
    For an angle that is not finite.
)doc")
      .def("first_sidelobe_db", &firstSidelobe, arg("phi_deg"), R"doc(
The highest first sidelobe of the cut at azimuth phi_deg through the beam's
peak (for a squinted beam, not the cut through the axis), looked for within
eight of the perfect antenna's beamwidths of it.

Parameters
----------
phi_deg : float
    The cut's azimuth (degrees from x); no default.

Returns
-------
float or None
    The sidelobe in dB below the peak; None when the cut has none there.

Raises
------
ValueError
    For an azimuth that is not finite.
)doc")
      .def("pattern", &patternDb, arg("theta_deg"), arg("phi_deg"), R"doc(
The 2-D pattern on the grid theta_deg x phi_deg, in dB relative to the
perfect antenna's boresight gain.

Parameters
----------
theta_deg : 1-D array of float
    Angles from the axis (degrees), each within max_theta_deg either
    side; no default.
phi_deg : 1-D array of float
    Azimuths (degrees from x); no default.

Returns
-------
numpy.ndarray
    float64 of shape (len(theta_deg), len(phi_deg)) (dB).

Raises
------
ValueError
    For arrays that are not 1-D, more than 1000000 angles in all, or an
    angle that is not finite.
)doc")
      .def("write_cut", &writeCut, arg("path"), arg("phis_deg"),
           arg("theta_start"), arg("theta_step"), arg("count"),
           arg("format") = py::none(), R"doc(
Writes the cuts at each of phis_deg as a Ticra polar cut file (Ludwig's
third definition, co- and cross-polar components, |co|^2 + |cross|^2 the
gain over isotropic) or as CSV. Phases refer to the aperture plane's
centre with time factor exp(+j w t). The file is staged and put in place
only when complete: a failed write leaves the old file whole and no new
one.

Parameters
----------
path : str, bytes or os.PathLike
    The file to write; no default.
phis_deg : 1-D array of float
    The cuts' azimuths (degrees from x); no default.
theta_start : float
    The first angle from the axis (degrees); no default.
theta_step : float
    The step between angles (degrees); no default. Every angle of the cut
    lies within max_theta_deg either side of the axis, or nothing is
    written.
count : int
    Angles per cut, 1 to 1000000; no default.
format : str or None
    "ticra" or "csv"; default None: CSV for a path ending in .csv, else
    Ticra.

Returns
-------
None

Raises
------
OSError
    With the program's fault text when the file cannot be written
    ("file already open: NAME" while another writer has it).
ValueError
    For another format, a count out of range, more than 1000000 angles in
    all, an angle that is not finite, or a path with a NUL ("embedded
    null byte").
)doc")
      .def("__repr__", &perturbedRepr)
      .def(
          "_repr_html_",
          [](const PerturbedDesign& d) {
            // Uses the same figures and conversions as the properties; a change to one of them has
            // to be made here too.
            return htmlTable(
                perturbedRepr(d),
                {{"Peak gain", figure(d.peak.gainDb), "dBi"},
                 {"Unperturbed gain", figure(d.referenceGainDb), "dBi"},
                 {"Gain loss", figure(d.peak.gainDb - d.referenceGainDb), "dB"},
                 {"Squint", figure(d.peak.theta / kDegreeDouble), "deg"},
                 {"Blockage", figure(d.blockageDb), "dB"},
                 {"Beamwidth (perfect)", figure(d.beamwidthDeg), "deg"}});
          })
      .def("__eq__",
           [](const PerturbedDesign& a, const py::object& b) -> py::object {
             // NotImplemented lets Python ask the other operand and then fall back on identity, so
             // comparing with an unrelated object gives False and not an error.
             if (!py::isinstance<PerturbedDesign>(b))
               return py::reinterpret_borrow<py::object>(Py_NotImplemented);
             // Compares what was asked for and not the computed fields. The tuples compare their
             // entries by the Python objects' own equality, so the Design and the feed decide for
             // themselves. Hashing the same tuple keeps equal objects equal in hash.
             return py::bool_(
                 a.arguments.equal(b.cast<const PerturbedDesign&>().arguments));
           })
      .def("__hash__",
           [](const PerturbedDesign& d) { return py::hash(d.arguments); })
      .def(
          py::pickle([](const PerturbedDesign& d) { return d.arguments; },
                     [](const py::tuple& t) {
                       // The number has to match the tuple made in perturbDesign; an argument
                       // added there has to be added here and in the call below.
                       if (t.size() != 9)
                         throw py::value_error("not a pickled PerturbedDesign");
                       // Loading goes through the same function as a fresh call, so the values are
                       // checked again and the whole analysis is repeated; a pickle holds no field
                       // samples and stays small.
                       return perturbDesign(t[0].cast<const ModuleDesign&>(),
                                            AnyFeed{t[1]}, t[2].cast<double>(),
                                            t[3].cast<std::string>(),
                                            t[4].cast<std::array<double, 3>>(),
                                            t[5].cast<std::array<double, 3>>(),
                                            t[6].cast<std::array<double, 2>>(),
                                            t[7].cast<std::array<double, 3>>(),
                                            t[8].cast<std::array<double, 2>>());
                     }));

  // The names are matched to perturbDesign's parameters by position, its first one, the Design,
  // being self. The zero defaults are also what the repr leaves out, so a changed default has to
  // be changed there too.
  design.def("perturbed", &perturbDesign, arg("feed"), arg("frequency_ghz"),
             arg("unit") = "m",
             arg("feed_offset") = std::array<double, 3>{0, 0, 0},
             arg("subreflector_offset") = std::array<double, 3>{0, 0, 0},
             arg("subreflector_tilt") = std::array<double, 2>{0, 0},
             arg("struts") = std::array<double, 3>{0, 0, 0},
             arg("feed_tilt") = std::array<double, 2>{0, 0}, R"doc(
The design built imperfectly, analysed in 3-D. z runs from the main
reflector's vertex toward the subreflector, x lies in the phi = 0 plane.

Parameters
----------
feed : CosineFeed, EdgeTaperFeed, CosQFeed or TabulatedFeed
    The feed; no default.
frequency_ghz : float
    The frequency (GHz); no default.
unit : str
    The design's length unit, "in", "ft", "mm" or "m"; default "m".
feed_offset : (float, float, float)
    Moves the feed's phase centre by (x, y, z) (length; its boresight stays
    along +z); default (0, 0, 0).
subreflector_offset : (float, float, float)
    Moves the whole subreflector by (x, y, z) (length); default (0, 0, 0).
subreflector_tilt : (float, float)
    Turns the subreflector (about_x, about_y) in degrees about axes through
    its vertex (a positive angle about y turns its axis from +z toward
    +x); default (0, 0).
struts : (float, float, float)
    (count, width, foot_radius): radial struts from the subreflector's rim
    to foot_radius (length), the first at phi = 0, shadowing the aperture
    in plane projection: a count of 0 to 64, and with struts a positive
    width below the main diameter and the strut's length, and a foot
    radius outside the subreflector's rim and within the main reflector's;
    default (0, 0, 0), none.
feed_tilt : (float, float)
    Turns the feed (about_x, about_y) in degrees about its phase centre;
    default (0, 0).

Returns
-------
PerturbedDesign

Raises
------
TypeError
    For a feed that is none of the four feed classes.
ValueError
    For a value that is not finite; "unit must be in, ft, mm or m"; a
    frequency outside 0.1 to 3000 GHz; a design with no solution; an
    offset beyond 0.1 times the main diameter; a tilt beyond 10 degrees;
    struts outside the rule above.
)doc");
}

}  // namespace ringfocus::python
