#include "feed_forms_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "design/antenna/antenna.h"
#include "design/feed/cut_feed_file.h"
#include "design/feed/phase_centre.h"
#include "design/input_rules.h"
#include "float_arrays.h"
#include "illumination_binding.h"
#include "io/disk_files.h"
#include "io/fatal.h"
#include "staged_file.h"

namespace ringfocus::python {
namespace {

// Each with the arguments that made it, for its repr, equality, hash and
// pickling.
struct HornFeed {
  FieldFeed field;
  py::tuple arguments;
};
struct GaussianFeed {
  FieldFeed field;
  py::tuple arguments;
};
struct CutFileFeed {
  FieldFeed field;
  py::tuple arguments;
};

double positiveFrequency(double ghz, const char* what) {
  if (const char* why = frequencyFault(static_cast<float>(ghz)))
    throw py::value_error(std::string(what) + " " + why);
  return ghz;
}

std::optional<double> referenceOf(std::optional<double> ghz) {
  if (ghz) positiveFrequency(*ghz, "reference_frequency_ghz");
  return ghz;
}

// A cut file read as the study reads it: line by line, bounded.
FeedCuts readCuts(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (!error && std::filesystem::exists(status) &&
      !std::filesystem::is_regular_file(status))
    throw py::value_error(path + ": cannot read: not a regular file");
  DiskFileSystem files;
  files.setReadLimits({kMaxCutFileBytes, kMaxCutFileBytes});
  CutFileParser parser;
  std::string line;
  try {
    const std::unique_ptr<LineReader> reader = files.read(path);
    while (reader->next(line)) parser.line(line);
  } catch (const FatalFault& fault) {
    throw py::value_error(path + ": cannot read: " + fault.fault());
  }
  auto read = parser.result();
  if (const auto* fault = std::get_if<CutFileFault>(&read))
    throw py::value_error(path + ": line " + std::to_string(fault->line) +
                          ": " + fault->what);
  return std::get<FeedCuts>(std::move(read));
}

template <class Pattern>
FieldFeed computedFeed(std::string description, const LengthUnit& unit,
                       std::optional<double> referenceGHz,
                       std::optional<double> apertureDiameter,
                       Pattern pattern) {
  FieldFeed f;
  f.description = std::move(description);
  f.unit = &unit;
  f.referenceGHz = referenceGHz;
  f.apertureDiameter = apertureDiameter;
  f.spectrum = [pattern, &unit](std::span<const double> ghz,
                                std::span<const double> thetaDeg) {
    FeedSpectrum s;
    s.unit = &unit;
    std::vector<double> sorted(ghz.begin(), ghz.end());
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (double at : sorted) {
      s.frequenciesGHz.push_back(at);
      s.cuts.push_back(pattern(wavelengthIn(at, unit), thetaDeg));
    }
    return s;
  };
  return f;
}

HornFeed makeHorn(double apertureDiameter, std::optional<double> flareDeg,
                  const std::string& unitName, std::optional<double> slant,
                  std::optional<double> referenceGHz) {
  const LengthUnit& unit = unitNamed(unitName);
  if (!(apertureDiameter > 0) || !std::isfinite(apertureDiameter))
    throw py::value_error("aperture_diameter must be positive");
  if (flareDeg.has_value() == slant.has_value())
    throw py::value_error(
        "give exactly one of flare_half_angle_deg and slant_length");
  std::optional<CorrugatedHorn> horn;
  if (flareDeg) {
    if (!(*flareDeg >= 0 && *flareDeg < 90))
      throw py::value_error(
          "flare_half_angle_deg must be from 0 to below 90 degrees");
    horn = CorrugatedHorn{0.5 * apertureDiameter, *flareDeg};
  } else {
    horn = hornOfSlantLength(apertureDiameter, *slant);
    if (!horn)
      throw py::value_error(
          "slant_length must be longer than the aperture's radius (half "
          "aperture_diameter)");
  }
  char text[160];
  std::snprintf(text, sizeof text,
                "aperture_diameter=%.6g, flare_half_angle_deg=%.6g, unit=%s",
                apertureDiameter, horn->flareHalfAngleDeg, unit.name);
  const CorrugatedHorn h = *horn;
  return HornFeed{
      computedFeed(text, unit, referenceOf(referenceGHz), apertureDiameter,
                   [h](double wavelength, std::span<const double> thetaDeg) {
                     return hornPattern(h, wavelength, thetaDeg);
                   }),
      py::tuple()};
}

GaussianFeed makeGaussian(std::optional<double> waist, double waistPosition,
                          const std::string& unitName,
                          std::optional<double> beamwidth,
                          std::optional<double> level,
                          std::optional<double> frequencyGHz,
                          std::optional<double> referenceGHz) {
  const LengthUnit& unit = unitNamed(unitName);
  if (!std::isfinite(waistPosition))
    throw py::value_error("waist_position must be finite");
  std::optional<GaussianBeam> beam;
  if (waist.has_value() == beamwidth.has_value())
    throw py::value_error(
        "give exactly one of waist and beamwidth (with level and "
        "frequency_ghz)");
  if (waist) {
    if (!(*waist > 0) || !std::isfinite(*waist))
      throw py::value_error("waist must be positive");
    beam = GaussianBeam{*waist, waistPosition};
  } else {
    if (!(*beamwidth > 0 && *beamwidth < 360))
      throw py::value_error("beamwidth must be between 0 and 360 degrees");
    if (!level || !(*level < 0))
      throw py::value_error(
          "beamwidth needs its level, a negative number of dB (level=-10)");
    if (!frequencyGHz)
      throw py::value_error(
          "beamwidth needs frequency_ghz, where the beam has that width");
    positiveFrequency(*frequencyGHz, "frequency_ghz");
    beam =
        gaussianBeamOfLevel(*level, 0.5 * *beamwidth,
                            wavelengthIn(*frequencyGHz, unit), waistPosition);
    if (!beam)
      throw py::value_error(
          "no Gaussian beam is that far down at that angle; give a wider "
          "beamwidth or a level nearer 0 dB");
  }
  char text[160];
  std::snprintf(text, sizeof text, "waist=%.6g, waist_position=%.6g, unit=%s",
                beam->waistRadius, beam->waistPosition, unit.name);
  const GaussianBeam b = *beam;
  return GaussianFeed{
      computedFeed(text, unit, referenceOf(referenceGHz), std::nullopt,
                   [b](double wavelength, std::span<const double> thetaDeg) {
                     return gaussianBeamPattern(b, wavelength, thetaDeg);
                   }),
      py::tuple()};
}

CutFileFeed makeCutFileFeed(py::object files, const std::string& unitName,
                            std::optional<double> referenceGHz,
                            std::optional<double> apertureDiameter) {
  const LengthUnit& unit = unitNamed(unitName);
  if (apertureDiameter &&
      !(*apertureDiameter > 0 && std::isfinite(*apertureDiameter)))
    throw py::value_error("aperture_diameter must be positive");
  std::vector<double> ghz;
  std::vector<FeedCuts> cuts;
  std::string description;
  bool single = false;
  if (py::isinstance<py::dict>(files)) {
    for (auto item : files.cast<py::dict>()) {
      const double at = positiveFrequency(item.first.cast<double>(),
                                          "each frequency of the cut files");
      const std::string path = pathOf(item.second);
      ghz.push_back(at);
      cuts.push_back(readCuts(path));
      description += (description.empty() ? "{" : ", ") + std::to_string(at) +
                     ": '" + path + "'";
    }
    if (cuts.empty())
      throw py::value_error(
          "give a cut file, or a dict of frequencies in GHz and cut files");
    description += "}";
  } else {
    const std::string path = pathOf(files);
    cuts.push_back(readCuts(path));
    ghz.push_back(0);
    single = true;
    description = "'" + path + "'";
  }
  FieldFeed f;
  f.description = description + ", unit=" + unit.name;
  f.unit = &unit;
  f.measured = true;
  f.referenceGHz = referenceOf(referenceGHz);
  f.apertureDiameter = apertureDiameter;
  auto shared = std::make_shared<const std::vector<FeedCuts>>(std::move(cuts));
  f.spectrum = [shared, ghz, single, &unit](std::span<const double> asked,
                                            std::span<const double>) {
    // One file is the feed at every frequency.
    std::vector<double> at = ghz;
    if (single) at[0] = asked.empty() ? 1.0 : asked[0];
    return measuredSpectrum(at, *shared, unit);
  };
  return CutFileFeed{std::move(f), py::tuple()};
}

// The cuts of a feed at one frequency: a computed feed's at the angles, a
// measured feed's as measured.
FeedCuts cutsAt(const FieldFeed& f, double ghz,
                std::span<const double> thetaDeg) {
  const double frequencies[] = {ghz};
  const FeedSpectrum s = f.spectrum(frequencies, thetaDeg);
  return s.cuts[nearestFrequency(s, ghz)];
}

const PlaneField& planeOf(const FeedCuts& cuts, const std::string& plane) {
  if (plane == "E") return cuts.e;
  if (plane == "H") return cuts.h;
  if (plane == "45") {
    if (!cuts.diagonal)
      throw py::value_error(
          "this feed has no 45-degree cut; ask for plane \"E\" or \"H\"");
    return *cuts.diagonal;
  }
  throw py::value_error("plane must be \"E\", \"H\" or \"45\"");
}

double coPolarPeak(const FeedCuts& cuts) {
  double peak = 0;
  for (const auto& c : cuts.e.co) peak = std::max(peak, std::abs(c));
  for (const auto& c : cuts.h.co) peak = std::max(peak, std::abs(c));
  return peak;
}

// The field of a plane at theta (degrees), linear between the samples.
std::complex<double> fieldAt(const std::vector<double>& thetaDeg,
                             const std::vector<std::complex<double>>& values,
                             double theta) {
  if (thetaDeg.size() < 2 || values.size() != thetaDeg.size() ||
      theta > thetaDeg.back())
    return std::nan("");
  const std::size_t hi = std::clamp<std::size_t>(
      std::upper_bound(thetaDeg.begin(), thetaDeg.end(), theta) -
          thetaDeg.begin(),
      1, thetaDeg.size() - 1);
  const double t =
      (theta - thetaDeg[hi - 1]) / (thetaDeg[hi] - thetaDeg[hi - 1]);
  return values[hi - 1] + t * (values[hi] - values[hi - 1]);
}

double frequencyOf(const FieldFeed& f, std::optional<double> ghz) {
  if (ghz) return positiveFrequency(*ghz, "frequency_ghz");
  if (f.measured) return 1.0;  // a single cut file, the same at any
  throw py::value_error("frequency_ghz is needed: this feed follows it");
}

py::tuple pattern(const FieldFeed& f, const DoubleArray& thetaDeg,
                  std::optional<double> ghz, const std::string& plane,
                  bool crosspol) {
  requireFinite(thetaDeg, "theta_deg");
  const double at = frequencyOf(f, ghz);
  std::vector<double> theta(thetaDeg.data(), thetaDeg.data() + thetaDeg.size());
  for (double& x : theta) {
    x = std::fabs(x);
    if (x > 180) throw py::value_error("theta_deg must be within 180 degrees");
  }
  FeedCuts cuts;
  std::vector<double> peakCut = feedSampleAnglesDeg();
  double peak = 0;
  std::vector<std::complex<double>> values;
  {
    py::gil_scoped_release unlocked;
    const FeedCuts grid = cutsAt(f, at, peakCut);
    peak = coPolarPeak(grid);
    if (f.measured) {
      cuts = grid;
    } else {
      cuts = cutsAt(f, at, theta);
    }
  }
  const PlaneField& p = planeOf(cuts, plane);
  const auto& component = crosspol ? p.cross : p.co;
  for (std::size_t i = 0; i < theta.size(); ++i)
    values.push_back(f.measured ? fieldAt(cuts.thetaDeg, component, theta[i])
                                : component[i]);
  py::array_t<double> level(shapeOf(thetaDeg)), phase(shapeOf(thetaDeg));
  double* l = level.mutable_data();
  double* q = phase.mutable_data();
  for (std::size_t i = 0; i < values.size(); ++i) {
    l[i] = 20.0 * std::log10(std::abs(values[i]) / peak);
    q[i] = std::arg(values[i]) * (180.0 / kPiDouble);
  }
  return py::make_tuple(level, phase);
}

double phaseCentreOf(const FieldFeed& f, std::optional<double> ghz,
                     std::optional<double> halfAngleDeg) {
  const double at = frequencyOf(f, ghz);
  const FeedCuts cuts = cutsAt(f, at, feedSampleAnglesDeg());
  double maxDeg = 0;
  if (halfAngleDeg) {
    if (!(*halfAngleDeg > 0 && *halfAngleDeg <= 180))
      throw py::value_error("half_angle_deg must be from 0 to 180 degrees");
    maxDeg = *halfAngleDeg;
  } else {
    const auto e = levelAngleDeg(cuts.thetaDeg, cuts.e.co, -10.0);
    const auto h = levelAngleDeg(cuts.thetaDeg, cuts.h.co, -10.0);
    maxDeg = e && h ? 0.5 * (*e + *h) : 90.0;
  }
  const std::optional<double> z =
      phaseCentre(cuts, wavelengthIn(at, *f.unit), maxDeg);
  if (!z || !std::isfinite(*z))
    throw py::value_error("the feed has no power within that angle");
  return *z;
}

template <class Feed>
void bindCommon(py::class_<Feed>& c) {
  using py::arg;
  c.def(
       "pattern",
       [](const Feed& feed, const DoubleArray& theta, std::optional<double> ghz,
          const std::string& plane, bool crosspol) {
         return pattern(feed.field, theta, ghz, plane, crosspol);
       },
       arg("theta_deg"), arg("frequency_ghz") = py::none(), arg("plane") = "E",
       arg("crosspol") = false,
       R"(
The feed's far field at angles off its axis, in one plane.

Parameters
----------
theta_deg : numpy array
    Angles from the feed's axis in degrees, any shape, each within 180;
    no default.
frequency_ghz : float or None
    The frequency; default None, allowed only for a single cut file, which
    is the feed at every frequency.
plane : str
    "E" (phi = 0, along the E-field), "H" or "45"; default "E".
crosspol : bool
    The cross-polar field in place of the co-polar (Ludwig's third
    definition); default False.

Returns
-------
(level, phase)
    numpy arrays of theta_deg's shape: the level in dB against the
    co-polar peak and the phase in degrees, referred to the feed's
    reference point (a horn's aperture centre).

Raises
------
ValueError
    For an angle that is not finite or beyond 180 degrees, a plane not
    "E", "H" or "45", a 45-degree plane a cut file does not hold, or no
    frequency for a feed that follows it.
)")
      .def(
          "phase_centre",
          [](const Feed& feed, std::optional<double> ghz,
             std::optional<double> halfAngle) {
            return phaseCentreOf(feed.field, ghz, halfAngle);
          },
          arg("frequency_ghz") = py::none(), arg("half_angle_deg") = py::none(),
          R"(
The feed's phase centre: the point on its axis about which the co-polar
phase, weighted by power, is flattest, the mean of the E- and H-planes.

Parameters
----------
frequency_ghz : float or None
    The frequency; default None, allowed only for a single cut file.
half_angle_deg : float or None
    The angle out to which the phase is fitted, degrees; default None, the
    -10 dB angle (the mean of the planes', 90 where not reached).

Returns
-------
float
    The distance along the axis from the feed's reference point, in the
    feed's unit, negative behind it.

Raises
------
ValueError
    For a half-angle outside 0 to 180 degrees, no power within it, or no
    frequency for a feed that follows it.
)");
}

// repr, equality, hash and pickling by the arguments (`keys` their names),
// `make` the feed again from them.
template <class Feed, class Make>
void valueMethods(py::class_<Feed>& c, const char* name,
                  std::vector<const char*> keys, Make make) {
  c.def("__repr__",
        [name, keys](const Feed& f) {
          std::string text = std::string(name) + "(";
          for (std::size_t k = 0; k < keys.size(); ++k)
            text += (k ? ", " : "") + std::string(keys[k]) + "=" +
                    py::repr(f.arguments[k]).template cast<std::string>();
          return text + ")";
        })
      .def("__eq__",
           [](const Feed& a, const py::object& b) -> py::object {
             if (!py::isinstance<Feed>(b))
               return py::reinterpret_borrow<py::object>(Py_NotImplemented);
             return py::bool_(
                 a.arguments.equal(b.cast<const Feed&>().arguments));
           })
      .def("__hash__",
           [](const Feed& f) {
             // A dict of cut files is shown by its items.
             return py::hash(py::repr(f.arguments));
           })
      .def(py::pickle([](const Feed& f) { return f.arguments; },
                      [make](const py::tuple& a) { return make(a); }));
}

}  // namespace

const FieldFeed* fieldFeedOf(py::handle object) {
  if (py::isinstance<HornFeed>(object))
    return &object.cast<const HornFeed&>().field;
  if (py::isinstance<GaussianFeed>(object))
    return &object.cast<const GaussianFeed&>().field;
  if (py::isinstance<CutFileFeed>(object))
    return &object.cast<const CutFileFeed&>().field;
  return nullptr;
}

FieldIllumination illuminateWithField(const FieldFeed& feed,
                                      const ExactDesign& design,
                                      double frequencyGHz) {
  positiveFrequency(frequencyGHz, "frequency_ghz");
  const double reference = feed.referenceGHz.value_or(frequencyGHz);
  const double frequencies[] = {frequencyGHz, reference};
  const FeedSpectrum spectrum =
      feed.spectrum(frequencies, feedSampleAnglesDeg());
  std::optional<PlacedFeed> placed =
      placeFeed(spectrum, reference, design.inputs.feedHalfAngle);
  if (!placed)
    throw py::value_error("the feed radiates no power inside the design's rim");
  auto amplitude =
      amplitudePattern(spectrum.cuts[nearestFrequency(spectrum, frequencyGHz)]);
  if (const auto* refusal = std::get_if<FeedTableRefusal>(&amplitude))
    throw py::value_error("the feed's field: " + refusal->what);
  FieldIllumination out;
  out.amplitude = std::get<FeedPattern>(std::move(amplitude));
  out.losses = accurateFeedLosses(
      antennaOf(design, placed->field, frequencyGHz, *feed.unit));
  out.placed = std::move(*placed);
  return out;
}

void placeFieldFeed(study::StudyDefinition& study, const FieldFeed& feed) {
  if (feed.unit != study.unit())
    throw py::value_error(
        "the feed's unit must be the study's units: give the feed in " +
        study.units);
  study.referenceFrequencyGHz =
      feed.referenceGHz
          ? std::optional<float>(static_cast<float>(*feed.referenceGHz))
          : std::nullopt;
  std::vector<double> frequencies{study.referenceGHz()};
  for (float at : study.frequencies()) frequencies.push_back(at);
  auto spectrum = std::make_shared<const FeedSpectrum>(
      feed.spectrum(frequencies, feedSampleAnglesDeg()));
  auto amplitude = amplitudePattern(
      spectrum->cuts[nearestFrequency(*spectrum, study.frequencyGHz)]);
  if (const auto* refusal = std::get_if<FeedTableRefusal>(&amplitude))
    throw py::value_error("the feed's field: " + refusal->what);
  study.feed = std::get<FeedPattern>(std::move(amplitude));
  study.spectrum = std::move(spectrum);
  if (!study.apertureDiameter && feed.apertureDiameter)
    study.apertureDiameter = static_cast<float>(*feed.apertureDiameter);
}

void bindFeedForms(py::module_& module) {
  using py::arg;
  py::class_<HornFeed> horn(module, "CorrugatedHorn", R"(
A corrugated horn at its balanced hybrid condition: the aperture field
J0(2.405 r/a) with the spherical phase of its flare, radiated to the far
field at each frequency asked, equal co-polar planes and no cross-polar
field. Lit on a design, its phase centre at the reference frequency is put
at the design's feed point; at any other frequency the phase centre's
offset stays in its phase as an axial defocus.

CorrugatedHorn(aperture_diameter, flare_half_angle_deg=None, unit="m", *,
               slant_length=None, reference_frequency_ghz=None)

Parameters
----------
aperture_diameter : float
    The aperture's diameter in unit, positive; no default.
flare_half_angle_deg : float or None
    The flare's half-angle, 0 to below 90 degrees; default None (then
    slant_length).
unit : str
    The length unit: in, ft, mm or m; default "m".
slant_length : float or None
    The wall from the flare's apex to the aperture's rim, longer than the
    aperture's radius, in place of the flare; default None.
reference_frequency_ghz : float or None
    Where the design puts the horn's phase centre; default None, the
    frequency it lights the design at.

Raises
------
ValueError
    For a diameter not positive, both or neither of the flare and the
    slant length, a flare out of range, a slant too short, a frequency out
    of range or an unknown unit.
)");
  const auto hornOf = [](const py::tuple& a) {
    HornFeed f =
        makeHorn(a[0].cast<double>(), a[1].cast<std::optional<double>>(),
                 a[2].cast<std::string>(), a[3].cast<std::optional<double>>(),
                 a[4].cast<std::optional<double>>());
    f.arguments = a;
    return f;
  };
  horn.def(
      py::init([hornOf](double d, std::optional<double> flare,
                        const std::string& unit, std::optional<double> slant,
                        std::optional<double> reference) {
        return hornOf(py::make_tuple(d, flare, unit, slant, reference));
      }),
      arg("aperture_diameter"), arg("flare_half_angle_deg") = py::none(),
      arg("unit") = "m", py::kw_only(), arg("slant_length") = py::none(),
      arg("reference_frequency_ghz") = py::none());
  bindCommon(horn);
  valueMethods(horn, "CorrugatedHorn",
               {"aperture_diameter", "flare_half_angle_deg", "unit",
                "slant_length", "reference_frequency_ghz"},
               hornOf);

  py::class_<GaussianFeed> gaussian(module, "GaussianBeamFeed", R"(
A feed known as a fundamental Gaussian beam, its far field the waist's
transform with the obliquity (1 + cos)/2; its waist stays as the frequency
changes.

GaussianBeamFeed(waist=None, waist_position=0.0, unit="m", *,
                 beamwidth=None, level=None, frequency_ghz=None,
                 reference_frequency_ghz=None)

Parameters
----------
waist : float or None
    The waist radius in unit; default None (then beamwidth and level).
waist_position : float
    The waist's position along the beam from the feed's reference point,
    in unit; default 0.0.
unit : str
    The length unit: in, ft, mm or m; default "m".
beamwidth : float or None
    The full beamwidth in degrees at which the level is met, in place of
    the waist; default None.
level : float or None
    The level at half the beamwidth, dB, negative; default None.
frequency_ghz : float or None
    The frequency of that beamwidth; default None.
reference_frequency_ghz : float or None
    Where the design puts the beam's phase centre; default None, the
    frequency it lights the design at.

Raises
------
ValueError
    For both or neither of the waist and the beamwidth, a beamwidth
    without its level and frequency, a level no beam gives, a waist not
    positive, or an unknown unit.
)");
  const auto gaussianOf = [](const py::tuple& a) {
    GaussianFeed f = makeGaussian(
        a[0].cast<std::optional<double>>(), a[1].cast<double>(),
        a[2].cast<std::string>(), a[3].cast<std::optional<double>>(),
        a[4].cast<std::optional<double>>(), a[5].cast<std::optional<double>>(),
        a[6].cast<std::optional<double>>());
    f.arguments = a;
    return f;
  };
  gaussian.def(
      py::init(
          [gaussianOf](std::optional<double> waist, double position,
                       const std::string& unit, std::optional<double> beamwidth,
                       std::optional<double> level, std::optional<double> ghz,
                       std::optional<double> reference) {
            return gaussianOf(py::make_tuple(waist, position, unit, beamwidth,
                                             level, ghz, reference));
          }),
      arg("waist") = py::none(), arg("waist_position") = 0.0, arg("unit") = "m",
      py::kw_only(), arg("beamwidth") = py::none(), arg("level") = py::none(),
      arg("frequency_ghz") = py::none(),
      arg("reference_frequency_ghz") = py::none());
  bindCommon(gaussian);
  valueMethods(gaussian, "GaussianBeamFeed",
               {"waist", "waist_position", "unit", "beamwidth", "level",
                "frequency_ghz", "reference_frequency_ghz"},
               gaussianOf);

  py::class_<CutFileFeed> cut(module, "CutFileFeed", R"(
A measured feed from Ticra polar cut files: co- and cross-polar amplitude
and phase, the cuts at phi = 0 and 90 degrees required, 45 used where
present, read with the study's rules for its cut files.

CutFileFeed(files, unit="m", *, reference_frequency_ghz=None,
            aperture_diameter=None)

Parameters
----------
files : str or dict
    One cut file's path, the feed at every frequency, or a dict of
    frequencies in GHz and paths, the nearest used; no default.
unit : str
    The length unit of its phase centre: in, ft, mm or m; default "m".
reference_frequency_ghz : float or None
    Where the design puts the feed's phase centre; default None, the
    frequency it lights the design at.
aperture_diameter : float or None
    The feed's aperture diameter in unit, where known; default None.

Raises
------
ValueError
    For a file that cannot be read or is refused (its path, line and the
    fix named), a frequency out of range or an unknown unit.
)");
  const auto cutOf = [](const py::tuple& a) {
    CutFileFeed f = makeCutFileFeed(a[0], a[1].cast<std::string>(),
                                    a[2].cast<std::optional<double>>(),
                                    a[3].cast<std::optional<double>>());
    f.arguments = a;
    return f;
  };
  cut.def(py::init([cutOf](py::object files, const std::string& unit,
                           std::optional<double> reference,
                           std::optional<double> diameter) {
            return cutOf(py::make_tuple(files, unit, reference, diameter));
          }),
          arg("files"), arg("unit") = "m", py::kw_only(),
          arg("reference_frequency_ghz") = py::none(),
          arg("aperture_diameter") = py::none());
  bindCommon(cut);
  valueMethods(
      cut, "CutFileFeed",
      {"files", "unit", "reference_frequency_ghz", "aperture_diameter"}, cutOf);
}

}  // namespace ringfocus::python
