// What a design's inputs must be, and the words that refuse them: one home
// for the dialog, the study and the module. A rule returns nullptr for a
// value it accepts. The dialog's sentences carry its leading blank
// (" Diameter must be positive"); the study puts its key before the
// predicate ("feed.beamwidth must be between 0 and 360"); the module raises
// the dialog's sentence without the blank.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ringfocus {

// The main diameter: every later number scales with it, so one of zero or
// less, or one that is not finite, is refused.
const char* refuseMainDiameter(float diameter);
// The f/D answer (or minus the full subtended angle): zero and values that
// are not finite are refused.
const char* refuseFeedAnswer(float answer);
// The frequency of a pattern in the dialog: the wavelength divides by it,
// so it must be positive and finite.
const char* refuseFrequency(float frequencyGHz);
// The full beamwidth of the cos^n(theta/2) feed, degrees: between 0 and 360,
// both excluded. The study's form of the same rule is beamwidthFault.
const char* refuseBeamwidth(float beamwidth);
const char* beamwidthFault(float beamwidth);

// Frequencies a study or the module takes, GHz: below 0.1 no reflector of
// these sizes is more than a few wavelengths, above 3000 it is light.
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
inline constexpr const char* kTooManyPatternRows = "more than 100000 rows";
inline constexpr std::int64_t kMaxStudyDesigns = 1000000;

}  // namespace ringfocus
