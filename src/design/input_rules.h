// What a design's inputs must be, and the words that refuse them: one home
// for the dialog, the study and the module. A rule returns nullptr for a
// value it accepts. The dialog's sentences carry its leading blank
// (" Diameter must be positive"); the study puts its key before the
// predicate ("feed.beamwidth must be between 0 and 360"); the module raises
// the dialog's sentence without the blank.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ringfocus {

// The main diameter: every later number scales with it, so one of zero or
// less, or one that is not finite, is refused.
const char* refuseMainDiameter(float diameter);
// The f/D answer (or minus the full subtended angle): zero and values that
// are not finite are refused.
const char* refuseFeedAnswer(float answer);
// The frequency of a pattern in the dialog and the module: the wavelength
// divides by it, so it must be positive, and it must lie between
// kLowestFrequencyGHz and kHighestFrequencyGHz (below).
const char* refuseFrequency(float frequencyGHz);
// The full beamwidth of the cos^n(theta/2) feed, degrees: between 0 and 360,
// both excluded. The study's form of the same rule is beamwidthFault.
const char* refuseBeamwidth(float beamwidth);
const char* beamwidthFault(float beamwidth);

// Frequencies the dialog, a study and the module take, GHz: below 0.1 no
// reflector of these sizes is more than a few wavelengths, above 3000 it is
// light.
inline constexpr float kLowestFrequencyGHz = 0.1f;
inline constexpr float kHighestFrequencyGHz = 3000.0f;
const char* frequencyFault(float frequencyGHz);
// A surface rms error of a quarter wavelength or more leaves no coherent
// aperture: the Ruze loss is then 10 dB or more and means nothing.
const char* surfaceRmsFault(float rms, float wavelength);

// The dialog's code (1 in, 2 ft, 3 mm, 4 m) of the length unit called
// `name` (lengthUnitNamed), 0 for none.
std::int32_t unitCodeNamed(std::string_view name);
// The dialog's refusal of a unit code other than 1 to 4.
inline constexpr const char* kUnitCodeRefusal =
    " Unit code must be 1, 2, 3 or 4";
// The refusal of another name: the module's sentence and the predicate.
inline constexpr const char* kUnitRefusal = "Unit must be in, ft, mm or m";
const char* unitFault();

// The CAD solids of a design whose main diameter is D, every length in the
// design's unit. The axial thickness runs from D/10,000 to D and is at
// least 0.000001: a solid modeller joins the faces of a thinner shell
// within its own precision, so the rule holds for every format alike. The
// chordal tolerance of meshes and polylines runs from D/1,000,000 to D/100.
inline constexpr double kThinnestCad = 1e-6;
const char* cadThicknessFault(double thickness, double diameter);
const char* cadToleranceFault(double tolerance, double diameter);

// The most rows of a measured pattern, in a file or as numbers, with the
// words refusing more; and the most designs of a study.
inline constexpr std::size_t kMaxPatternRows = 100000;
const char* tooManyPatternRows();  // "more than 100000 rows"
// The largest level of a measured pattern, dB either side of 0: beyond, a
// number is a typing slip, not a measurement.
inline constexpr int kMostPatternLevelDb = 1000;
inline constexpr std::int64_t kMaxStudyDesigns = 1000000;
// "more than 1000000" (designs, values...), the study's words for a count
// beyond kMaxStudyDesigns.
const char* beyondStudyDesigns();
// The most frequencies of a band: each one repeats every design's
// evaluation and adds a row per design to the table.
inline constexpr std::size_t kMaxBandFrequencies = 100;
const char* beyondBandFrequencies();  // "more than 100 frequencies"

// The largest antenna physical optics takes, in wavelengths across the main
// reflector and the subreflector and along the focal length (the sphere
// about the feed that counts the power passing the main rim grows with
// it): beyond, its time (growing as the cube of the frequency) and memory
// would run away. Every length must also be positive and finite. The fault
// is the sentence that says so, without a key; nullptr within reach.
inline constexpr double kMostMainWavelengths = 3000.0;
inline constexpr double kMostSubWavelengths = 450.0;
inline constexpr double kMostFocalWavelengths = 3000.0;
bool withinPhysicalOpticsReach(double wavelength, double mainDiameter,
                               double subDiameter, double focalLength);
const char* physicalOpticsReachFault(double wavelength, double mainDiameter,
                                     double subDiameter, double focalLength);

// Radial struts in the aperture, from the subreflector's rim (radius
// `subRimRadius`) out to `footRadius`, `width` wide, on a main reflector of
// diameter `mainDiameter`, all in one unit. A count of 0 means none; then
// the width and the foot radius shadow nothing, but may not be negative.
// With struts, the foot must stand outside the subreflector's rim and
// within the main reflector's, and each strut must be narrower than the
// main diameter and than its own length (footRadius - subRimRadius): a
// wider one is no strut but a wall. `key` names the number at fault
// ("count", "width" or "foot_radius"); the study writes "struts." before
// it, the module the subject ("Strut width") before `predicate`.
inline constexpr std::int32_t kMaxStruts = 64;
struct StrutFault {
  const char* key;
  const char* subject;  // "Strut count", "Strut width", "Strut foot radius"
  std::string predicate;
};
std::optional<StrutFault> strutsFault(double count, double width,
                                      double footRadius, double mainDiameter,
                                      double subRimRadius);
// The count's predicate, "must be a whole number 0 to 64".
const char* strutCountFault();

// How far the perturbed trace lets the feed or the subreflector move, as a
// part of the main diameter, and turn, in degrees: beyond, the rays no
// longer find both reflectors in the way the trace assumes. The faults are
// the module's sentences; nullptr within the limits.
inline constexpr double kMostOffsetInDiameters = 0.1;
inline constexpr double kMostTiltDeg = 10;
const char* offsetFault(double offset, double mainDiameter);
const char* tiltFault(double tiltDeg);

// The most far-field angles of one call (the perturbed design's cut,
// pattern and cut file, a physical-optics cut), each a sum over its
// aperture samples or currents: it keeps a call within seconds. "at most
// 1000000 angles".
inline constexpr std::int64_t kMostFarFieldAngles = 1000000;
const char* atMostFarFieldAngles();

// The widest angle from the axis where the perturbed trace's far field
// holds, radians. Its sum runs over samples of the feed's directions that
// land up to `largestGap` apart in the aperture plane; a gap d puts the
// first aliased lobe of the sum at sin(theta) = wavelength / d (a grating
// lobe, smeared by the Gauss points' uneven spacing). Within
// kTrustedGapFraction of that sine, the aliased field stays 90 dB or more
// below the peak for the default sampling; beyond, it rises to 40 dB
// below. The fault names the range, in degrees, for the module's
// `theta_deg`: "theta_deg must be within +-2.69 degrees of the axis, where
// the aperture's sampling holds (Design.radiation has the unperturbed
// antenna's whole sphere)".
inline constexpr double kTrustedGapFraction = 0.6;
double trustedFarFieldAngle(double wavelength, double largestGap);
std::string farFieldAngleFault(const char* what, double limit);

// Physical optics of a subreflector under this many wavelengths across
// gives no answer worth printing: the feed's power no longer adds up
// (measured: the four fractions sum to 1.03 to 1.07 at 5 wavelengths,
// within 0.03 from 8), the diffraction "loss" turns into a gain, and below
// 2 wavelengths the spillover is not a number. Under kSmallSubWavelengths
// (study/physical_optics_pass.h) a subreflector is still marked.
inline constexpr double kFewestPoSubWavelengths = 8.0;
const char* poSubreflectorFault(double subWavelengths);
// Physical optics counts the feed's power four ways (PoFractions); where
// they do not add up to it within this, or one is negative beyond the
// last of it, the currents are not those of the antenna (a feed that
// lights nothing, a design warned for its rays) and no number of the
// analysis means anything. Sound designs from 8 wavelengths sum within
// 0.03.
inline constexpr double kPoPowerTolerance = 0.05;
const char* poPowerFault(double missed, double pastRim, double intoHole,
                         double onAperture);
// The refusal of an analysis whose numbers came out not finite (a design
// at the edge of what its numbers hold, a feed that radiates nothing).
inline constexpr const char* kNotFiniteResult =
    "the analysis gave numbers that are not finite";

// The angles a cut takes, degrees, either side of the axis (a negative one
// in the plane's other half, phi + 180): physical optics' and the 3-D
// trace's alike.
const char* poCutAngleFault(double degrees);
const char* perturbedAngleFault(double degrees);

// A study by physical optics may do this much work (poWorkOf, the terms of
// the Green's function summed, times the designs it evaluates) unless the
// run is forced: a term costs 25 to 40 ns of one core, so this is seven to
// eleven hours of one core (the example study by physical optics
// everywhere is 3e11). The refusal carries the estimate.
inline constexpr double kMostPoStudyWork = 1e12;
std::string poStudyWorkFault(double work, std::int64_t designs);

// The build-tolerance table's steps, in wavelengths: 1 to
// kMostToleranceSteps of them, rising, each from kSmallestToleranceStep to
// kLargestToleranceStep (beyond, the moved reflectors stop meeting the rays
// as the trace assumes). Its kinds: one or more of the table's names
// `known`, each once. The predicates, or nothing for values accepted.
inline constexpr std::size_t kMostToleranceSteps = 8;
inline constexpr double kSmallestToleranceStep = 0.01;
inline constexpr double kLargestToleranceStep = 10.0;
std::optional<std::string> toleranceStepsFault(std::span<const double> steps);
std::optional<std::string> toleranceKindsFault(
    std::span<const std::string> names, std::span<const char* const> known);

// The noise budget's inputs. Temperatures (the ground, the LNA, the
// physical temperature of the feed network and of an absorbing hub), K:
// from 0 to kMostNoiseK, beyond which a number is a typing slip. The
// zenith sky: from the cosmic background up to, not including, the
// atmosphere's own temperature (an opaque sky has no zenith opacity). The
// feed network's loss, dB: from 0 to kMostFeedLossDb. Elevations, degrees:
// 0 (the horizon) to 90, and a study's list of them 1 to kMostElevations
// long. The predicates, or nullptr for values accepted.
inline constexpr double kMostNoiseK = 10000.0;
inline constexpr double kMostFeedLossDb = 30.0;
inline constexpr std::size_t kMostElevations = 181;
const char* noiseTemperatureFault(
    double kelvin);  // "must be from 0 to 10000 K"
std::optional<std::string> zenithSkyFault(double zenithK, double backgroundK,
                                          double atmosphereK);
const char* feedLossFault(double lossDb);  // "must be from 0 to 30 dB"
const char* elevationFault(double elevationDeg);
const char* elevationCountFault();  // "must list 1 to 181 elevations"
// "must be \"vertical\" or \"horizontal\"", for any other name.
inline constexpr const char* kEPlaneFault =
    "must be \"vertical\" or \"horizontal\"";

}  // namespace ringfocus
