/*
 * Computes antenna temperature and G/T over an array of beam elevations and returns them as dicts
 * of numpy arrays. Both calls go the same way: they check their arguments, fetch the antenna's
 * pattern, work through the elevations without the interpreter's lock into plain C++ structs, and
 * fill the arrays once the lock is back. The pattern is the costly part; it is kept in the
 * Radiation object and shared by both calls, so a new elevation or sky does not compute it again.
 * Refused input becomes a ValueError that names the argument or the sky file.
 */
#include "noise_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "design/input_rules.h"
#include "design/noise/sky.h"
#include "design/noise/sky_file.h"
#include "float_arrays.h"
#include "interrupt_poll.h"
#include "io/disk_files.h"
#include "io/fatal.h"
#include "staged_file.h"
#include "workers/table_workers.h"

namespace ringfocus::python {
namespace {

// The count is read from the environment at each use. The notes go into a local stream that is
// dropped on return, so they are not shown to the Python user.
int workers() {
  std::ostringstream notes;
  return tableWorkersFromEnvironment(notes);
}

// The pattern's cuts and regions, computed once per Radiation.
const NoisePattern& patternOf(Radiation& r) {
  // A null pointer means not yet computed. The settings of the sky, the ground and the receiver
  // play no part in the pattern, which is why one result serves all later calls.
  if (!r.noise) {
    std::shared_ptr<const NoisePattern> made;
    // The result is built in a local and stored only when complete: an interrupted computation
    // leaves r.noise null, and the next call starts afresh.
    try {
      // Lives inside the try block, so the lock is held again before the handler runs;
      // error_already_set needs it to fetch the error the signal handler raised.
      py::gil_scoped_release unlocked;
      InterruptPoll poll(1);  // after every block of 8 directions
      made = std::make_shared<const NoisePattern>(noisePattern(
          *r.sphere, workers(), kNoiseSubdivision, [&] { poll.count(1); }));
    } catch (const InterruptRaised&) {
      throw py::error_already_set();
    }
    r.noise = std::move(made);
  }
  return *r.noise;
}

// The rules return null for a good value and otherwise the rest of a sentence, which is put after
// the argument's name.
void check(const char* fault, const char* key) {
  if (fault) throw py::value_error(std::string(key) + " " + fault);
}

// Hands the value back so that a check can stand inside an initialiser, as for ReceiveChain below.
double temperature(double kelvin, const char* key) {
  check(noiseTemperatureFault(kelvin), key);
  return kelvin;
}

// The clear sky of zenith_sky_k (5 K when neither is given) or the sky
// file's sky, which are two skies.
NoiseWorld worldOf(std::optional<double> zenithSkyK, const py::object& skyFile,
                   double groundK) {
  if (!skyFile.is_none()) {
    // Tested before the file is opened, so giving both is refused whatever the file holds.
    if (zenithSkyK)
      throw py::value_error(
          "sky_file and zenith_sky_k are two skies: give one");
    Sky sky = skyFileOf(skyFile);
    return {std::move(sky), temperature(groundK, "ground_k")};
  }
  // The argument stays optional up to here so that 5 K given explicitly beside a sky file can be
  // told from 5 K by default.
  const double zenith = zenithSkyK.value_or(kDefaultZenithSkyK);
  if (const auto why = zenithSkyFault(zenith, kCosmicBackgroundK, kAtmosphereK))
    throw py::value_error("zenith_sky_k " + *why);
  // The opacity is dereferenced without a test because zenithSkyFault has already refused what has
  // none: at 275 K the formula takes the logarithm of 0. For 5 K it gives tau = -ln(1 - 2.3 /
  // 272.3) = 0.0085, and at 30 degrees of elevation, where the path doubles, a sky of about 7.3 K.
  return {Sky::layer(*zenithOpacity(zenith)), temperature(groundK, "ground_k")};
}

// The match is exact, case included; anything but the two names is refused.
EPlane ePlaneOf(const std::string& name) {
  if (name == "vertical") return EPlane::vertical;
  if (name == "horizontal") return EPlane::horizontal;
  throw py::value_error(std::string("e_plane ") + kEPlaneFault);
}

// The values are copied out in flat order, whatever the array's shape. The copy lets the loops run
// without the lock, and Columns puts the results back by the same flat index.
std::vector<double> elevationsOf(const DoubleArray& values) {
  std::vector<double> out(values.data(), values.data() + values.size());
  if (out.size() > static_cast<std::size_t>(kMostFarFieldAngles))
    throw py::value_error(std::string("elevation_deg ") +
                          atMostFarFieldAngles());
  for (double e : out) check(elevationFault(e), "elevation_deg");
  return out;
}

// One array of elevation_deg's shape per figure.
struct Columns {
  explicit Columns(const DoubleArray& shape) : shape_(shapeOf(shape)) {}
  // The dict holds the reference that keeps the array alive after the local one is gone, so the
  // returned pointer is good for as long as the dict keeps that key. The new array's contents are
  // not initialised: the caller has to write all its elements.
  double* add(py::dict& d, const char* key) {
    py::array_t<double> a(shape_);
    d[key] = a;
    return a.mutable_data();
  }

 private:
  std::vector<py::ssize_t> shape_;
};

py::dict noiseTemperature(Radiation& r, const DoubleArray& elevationDeg,
                          std::optional<double> zenithSkyK, double groundK,
                          const std::string& ePlane, double physicalK,
                          const py::object& skyFile) {
  // All arguments are checked before patternOf, so a bad one is refused at once and not after the
  // long computation.
  const std::vector<double> elevations = elevationsOf(elevationDeg);
  const NoiseWorld world = worldOf(zenithSkyK, skyFile, groundK);
  const EPlane plane = ePlaneOf(ePlane);
  // Called for its refusal alone; the value is passed on unchanged below.
  temperature(physicalK, "physical_k");
  const NoisePattern& pattern = patternOf(r);
  std::vector<SphereTemperature> found(elevations.size());
  {
    // The loop touches only C++ values. The Python arrays are made after this block, when the lock
    // is held again.
    py::gil_scoped_release unlocked;
    for (std::size_t i = 0; i < elevations.size(); ++i)
      found[i] =
          sphereTemperature(pattern, elevations[i], plane, world, physicalK);
  }
  py::dict d;
  Columns columns(elevationDeg);
  double* total = columns.add(d, "antenna_k");
  double* sky = columns.add(d, "sky_k");
  double* ground = columns.add(d, "ground_k");
  double* absorber = columns.add(d, "absorber_k");
  // The order is that of regionK's index, which the loop below copies by position; a swapped pair
  // would label the figures wrongly.
  double* region[kNoiseRegions] = {
      columns.add(d, "main_beam_k"), columns.add(d, "past_subreflector_k"),
      columns.add(d, "past_main_rim_k"), columns.add(d, "rest_k")};
  for (std::size_t i = 0; i < found.size(); ++i) {
    const SphereTemperature& t = found[i];
    total[i] = t.kelvin;
    // The sky and ground temperatures are those of the radiated power, so they are scaled by its
    // share to add up with the absorber's part: with a share of 0.9, 10 K of sky counts as 9 K.
    sky[i] = t.radiatedShare * t.radiated.skyK;
    ground[i] = t.radiatedShare * t.radiated.groundK;
    absorber[i] = t.absorberK;
    for (std::size_t k = 0; k < kNoiseRegions; ++k) region[k][i] = t.regionK[k];
  }
  return d;
}

py::dict gOverT(Radiation& r, const DoubleArray& elevationDeg, double lnaK,
                double feedLossDb, double physicalK,
                std::optional<double> zenithSkyK, double groundK,
                const std::string& ePlane, std::optional<double> gainDbi,
                const py::object& skyFile) {
  const std::vector<double> elevations = elevationsOf(elevationDeg);
  const NoiseWorld world = worldOf(zenithSkyK, skyFile, groundK);
  const EPlane plane = ePlaneOf(ePlane);
  check(feedLossFault(feedLossDb), "feed_loss_db");
  // physical_k serves twice, for the feed network's loss here and for an absorbing hub. With L = 2
  // (3.01 dB), T_A = 30 K, T_p = 290 K and T_LNA = 50 K, T_sys is 15 + 145 + 50 = 210 K.
  const ReceiveChain chain{feedLossDb, temperature(physicalK, "physical_k"),
                           temperature(lnaK, "lna_k")};
  if (gainDbi && !std::isfinite(*gainDbi))
    throw py::value_error("gain_dbi must be finite");
  const NoisePattern& pattern = patternOf(r);
  // boresightGain is a plain ratio, 100000 for 50 dBi, while a gain given by the caller is already
  // in dBi.
  const double gain =
      gainDbi ? *gainDbi : 10.0 * std::log10(pattern.boresightGain);
  std::vector<NoiseBudget> found(elevations.size());
  {
    py::gil_scoped_release unlocked;
    for (std::size_t i = 0; i < elevations.size(); ++i)
      found[i] = noiseBudget(pattern, elevations[i], plane, world, chain, gain);
  }
  py::dict d;
  Columns columns(elevationDeg);
  double* merit = columns.add(d, "g_over_t_db");
  double* system = columns.add(d, "system_k");
  double* antenna = columns.add(d, "antenna_k");
  for (std::size_t i = 0; i < found.size(); ++i) {
    merit[i] = found[i].gOverTDb;
    system[i] = found[i].systemK;
    antenna[i] = found[i].antenna.kelvin;
  }
  // One number and not an array, returned so that the caller sees which gain was used when none
  // was given.
  d["gain_dbi"] = gain;
  return d;
}

}  // namespace

Sky skyFileOf(const py::handle& path) {
  const std::string name = pathOf(path);
  std::error_code error;
  // Looked at before opening, because opening a pipe can block and a directory holds no lines. A
  // path that does not exist passes this test and gets its message from the read below.
  const auto status = std::filesystem::status(name, error);
  if (!error && std::filesystem::exists(status) &&
      !std::filesystem::is_regular_file(status))
    throw py::value_error(name + ": cannot read: not a regular file");
  DiskFileSystem files;
  // The limits have to be set before read(), so that an oversized file is refused during reading.
  files.setReadLimits({kMaxSkyFileBytes, kMaxSkyFileBytes});
  SkyFileParser parser;
  std::string line;
  try {
    const std::unique_ptr<LineReader> reader = files.read(name);
    while (reader->next(line)) parser.line(line);
  } catch (const FatalFault& fault) {
    throw py::value_error(name + ": cannot read: " + fault.fault());
  }
  // Asked for after the last line, since some rules, such as the table ending at 90 degrees, can
  // only be judged on the whole file.
  auto read = parser.result();
  if (const auto* fault = std::get_if<SkyFileFault>(&read))
    throw py::value_error(name + ": line " + std::to_string(fault->line) +
                          ": " + fault->what);
  return std::get<Sky>(std::move(read));
}

void bindRadiationNoise(py::class_<Radiation>& radiation) {
  using py::arg;
  // Everything after elevation_deg is keyword-only, so the two calls can list their options in
  // different orders without a caller mixing them up.
  radiation
      .def("noise_temperature", &noiseTemperature, arg("elevation_deg"),
           py::kw_only(), arg("zenith_sky_k") = py::none(),
           arg("ground_k") = kDefaultGroundK, arg("e_plane") = "vertical",
           arg("physical_k") = kDefaultPhysicalK, arg("sky_file") = py::none(),
           R"doc(
The antenna temperature at the feed's port with the beam at each
elevation: the whole sphere's power pattern (its E- and H-plane cuts, co-
and cross-polar, give it everywhere, the antenna being a body of
revolution) weighting the sky above the horizon and the ground below it,
normalised by the pattern's own integral. The sky is one layer at 275 K
over the 2.7 K background, T(el) = 275 (1 - exp(-tau / sin el)) +
2.7 exp(-tau / sin el), tau = -ln(1 - (T_z - 2.7) / (275 - 2.7)); the
ground is flat and black. The pattern is computed at the first call and
kept.

Parameters
----------
elevation_deg : array of float
    Elevations of the beam, 0 .. 90 degrees, any shape; no default.
zenith_sky_k : float or None
    T_z, from 2.7 K up to (not including) 275 K; default None, 5 K (a
    clear sky at about 1 to 10 GHz) unless sky_file is given.
ground_k : float
    The ground's temperature, 0 .. 10000 K; default 290.
e_plane : str
    The feed's E-plane, "vertical" (in the plane of the elevation) or
    "horizontal"; default "vertical".
physical_k : float
    An absorbing hub's temperature, 0 .. 10000 K; default 290. The hub
    adds it for its share of the feed's power.
sky_file : str, bytes, os.PathLike or None
    A sky file in place of the layer: rows of elevation (degrees, rising
    from 0 to 90) and brightness (K), linear between rows, as the study's
    [noise] sky_file; default None. Not with zenith_sky_k.

Returns
-------
dict
    Arrays of elevation_deg's shape: antenna_k = sky_k + ground_k +
    absorber_k, and the same T_A split by where the power goes, each angle
    labelled by the part of the antenna whose field is strongest there:
    main_beam_k, past_subreflector_k, past_main_rim_k and rest_k (with
    absorber_k).

Raises
------
ValueError
    For an elevation, temperature or e_plane out of its range, with the
    study's words; a sky file that cannot be read or is refused, naming
    the file and the line ("sky.txt: line 3: ..."); a path with a NUL
    ("embedded null byte"); both sky_file and zenith_sky_k.
)doc")
      .def("g_over_t", &gOverT, arg("elevation_deg"), py::kw_only(),
           arg("lna_k") = kDefaultLnaK, arg("feed_loss_db") = 0.0,
           arg("physical_k") = kDefaultPhysicalK,
           arg("zenith_sky_k") = py::none(), arg("ground_k") = kDefaultGroundK,
           arg("e_plane") = "vertical", arg("gain_dbi") = py::none(),
           arg("sky_file") = py::none(), R"doc(
G/T at each elevation: T_sys = T_A / L + (1 - 1/L) T_p + T_LNA at the LNA's
input and G/T = G - L_dB - 10 log10 T_sys, T_A as noise_temperature gives
it.

Parameters
----------
elevation_deg : array of float
    Elevations of the beam, 0 .. 90 degrees, any shape; no default.
lna_k : float
    T_LNA, 0 .. 10000 K; default 50.
feed_loss_db : float
    L_dB, the feed network's loss, 0 .. 30 dB; default 0.
physical_k : float
    T_p, the feed network's and an absorbing hub's temperature,
    0 .. 10000 K; default 290.
zenith_sky_k : float or None
    As for noise_temperature; default None (5 K).
ground_k : float
    As for noise_temperature; default 290.
e_plane : str
    As for noise_temperature; default "vertical".
gain_dbi : float or None
    G in dBi; default None, the whole sphere's gain on the axis (with
    surface_rms's loss).
sky_file : str, bytes, os.PathLike or None
    As for noise_temperature; default None.

Returns
-------
dict
    g_over_t_db, system_k and antenna_k, arrays of elevation_deg's shape,
    and gain_dbi, the G used.

Raises
------
ValueError
    For an argument out of its range, with the study's words, a gain that
    is not finite, or a sky file refused as for noise_temperature.
)doc");
}

}  // namespace ringfocus::python
