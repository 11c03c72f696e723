/*
 * Checks design inputs and study settings against their limits and words the refusal: a null
 * pointer, an empty optional or an empty string means the value is accepted. Two wordings share
 * the limits: full sentences opening with a space and the quantity's name, and bare predicates for
 * callers that supply the name themselves. Texts built from constants live in function-local
 * statics, so the pointers returned stay valid after the call; texts that depend on an argument
 * are returned as strings by value. Conditions are phrased as what must hold, so that a NaN fails
 * them and is refused.
 */
#include "design/input_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "design/units.h"

namespace ringfocus {
namespace {

// The predicate of a dialog sentence: what follows " <Quantity> ".
constexpr const char* predicate(const char* sentence, std::size_t nameSize) {
  // nameSize is the sizeof of the name's literal, whose terminating null counts for the space
  // after the name. sizeof " Beamwidth" is 11, so the result starts at "must be between 0 and
  // 360".
  return sentence + nameSize;
}

// Must keep opening with " Beamwidth ", because beamwidthFault cuts that many characters off it.
constexpr char kBeamwidthRefusal[] = " Beamwidth must be between 0 and 360";

// A number as a message gives it: six significant digits, no trailing
// zeros.
std::string shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// The frequency range's predicate, with and without the dialog's sentence.
const std::string& frequencyRange() {
  // Built on the first call and kept, since frequencyFault hands out a pointer into it.
  static const std::string text = "must be between " +
                                  shown(kLowestFrequencyGHz) + " and " +
                                  shown(kHighestFrequencyGHz) + " GHz";
  return text;
}

// Both limits are themselves accepted.
bool withinFrequencyRange(float frequencyGHz) {
  return frequencyGHz >= kLowestFrequencyGHz &&
         frequencyGHz <= kHighestFrequencyGHz;
}

}  // namespace

const char* tooManyPatternRows() {
  static const std::string text =
      "more than " + std::to_string(kMaxPatternRows) + " rows";
  return text.c_str();
}

const char* beyondStudyDesigns() {
  static const std::string text =
      "more than " + std::to_string(kMaxStudyDesigns);
  return text.c_str();
}

const char* beyondBandFrequencies() {
  static const std::string text =
      "more than " + std::to_string(kMaxBandFrequencies) + " frequencies";
  return text.c_str();
}

const char* atMostFarFieldAngles() {
  static const std::string text =
      "at most " + std::to_string(kMostFarFieldAngles) + " angles";
  return text.c_str();
}

// Infinity passes the comparison with 0, hence the separate test for a finite number.
const char* refuseMainDiameter(float diameter) {
  return diameter > 0 && std::isfinite(diameter) ? nullptr
                                                 : " Diameter must be positive";
}

// Negative answers are accepted; just zero, infinities and NaN are refused.
const char* refuseFeedAnswer(float answer) {
  if (answer == 0) return " Effective f/D must not be zero";
  if (!std::isfinite(answer)) return " Effective f/D must be finite";
  return nullptr;
}

const char* refuseFrequency(float frequencyGHz) {
  // Negated rather than written as <= 0, so that NaN is refused here as well. Zero and negative
  // numbers get this sentence instead of the range.
  if (!(frequencyGHz > 0)) return " Frequency must be positive";
  static const std::string outside = " Frequency " + frequencyRange();
  return withinFrequencyRange(frequencyGHz) ? nullptr : outside.c_str();
}

// Both ends are excluded: 0 and 360 are refused.
const char* refuseBeamwidth(float beamwidth) {
  return beamwidth > 0 && beamwidth < 360 ? nullptr : kBeamwidthRefusal;
}

const char* beamwidthFault(float beamwidth) {
  const char* refusal = refuseBeamwidth(beamwidth);
  return refusal ? predicate(refusal, sizeof " Beamwidth") : nullptr;
}

// Unlike refuseFrequency, answers zero and negative frequencies with the range too.
const char* frequencyFault(float frequencyGHz) {
  return withinFrequencyRange(frequencyGHz) ? nullptr
                                            : frequencyRange().c_str();
}

const char* surfaceRmsFault(float rms, float wavelength) {
  // The limit itself is refused: at a wavelength of 10, an rms of 2.5 fails and 2.4 passes.
  return rms < 0.25f * wavelength ? nullptr
                                  : "must be less than a quarter wavelength";
}

std::int32_t unitCodeNamed(std::string_view name) {
  const LengthUnit* unit = lengthUnitNamed(name);
  // 0 stands for an unknown name, so it can't also serve as the code of a unit.
  return unit ? unit->code : 0;
}

// The message spells out its number instead of using the constant, so the two have to be changed
// together.
const char* poSubreflectorFault(double subWavelengths) {
  return subWavelengths >= kFewestPoSubWavelengths
             ? nullptr
             : "physical optics needs a subreflector at least 8 wavelengths "
               "across";
}

const char* poPowerFault(double missed, double pastRim, double intoHole,
                         double onAperture) {
  // The four arguments are shares of the feed's power and must add up to 1. The sum alone is not
  // enough, as shares of 1.5 and -0.5 also give 1, so the smallest share is tested too, with the
  // tolerance allowing for slightly negative results. A NaN in any share carries into the sum and
  // fails there.
  const double sum = missed + pastRim + intoHole + onAperture;
  const double least = std::min({missed, pastRim, intoHole, onAperture});
  return std::abs(sum - 1.0) <= kPoPowerTolerance &&
                 least >= -kPoPowerTolerance && onAperture > 0
             ? nullptr
             : "physical optics does not account for the feed's power in "
               "this design: its numbers would mean nothing";
}

const char* poCutAngleFault(double degrees) {
  return degrees >= -180 && degrees <= 180
             ? nullptr
             : "angles must be between -180 and 180 degrees";
}

const char* perturbedAngleFault(double degrees) {
  return degrees >= -180 && degrees <= 180
             ? nullptr
             : "angles must be between -180 and 180 degrees";
}

std::string poStudyWorkFault(double work, std::int64_t designs) {
  // A NaN estimate is not below the limit and so yields the message.
  if (work <= kMostPoStudyWork) return {};
  char text[200];
  std::snprintf(text, sizeof text,
                "physical optics of %lld designs is %.2g terms of work, more "
                "than the %.0e a study takes without --force",
                static_cast<long long>(designs), work, kMostPoStudyWork);
  return text;
}

namespace {

// D is a single-precision number: a bound a caller computes from the D it
// wrote (3.7 / 1e6, where the design holds 3.7000000477) passes.
constexpr double kSingleSlack = 1.0 / (1 << 20);

// Widens both ends by about one part in a million, relative to the bound. This holds for bounds of
// zero or more; a negative low bound would be narrowed instead.
bool within(double value, double low, double high) {
  return value >= low * (1 - kSingleSlack) &&
         value <= high * (1 + kSingleSlack);
}

}  // namespace

const char* cadThicknessFault(double thickness, double diameter) {
  // The absolute floor gets no slack and governs for small designs: at D = 0.001, D/10,000 is
  // 0.0000001, less than the 0.000001 the message names.
  return within(thickness, diameter / 10000, diameter) &&
                 thickness >= kThinnestCad
             ? nullptr
             : "must be from D/10,000 to D, and at least 0.000001";
}

const char* cadToleranceFault(double tolerance, double diameter) {
  // For D = 20 this admits tolerances from 0.00002 to 0.2.
  return within(tolerance, diameter / 1e6, diameter / 100)
             ? nullptr
             : "must be from D/1,000,000 to D/100";
}

// This literal has no leading space, so five characters are dropped: kUnitRefusal has to open with
// the name and one separator.
const char* unitFault() { return predicate(kUnitRefusal, sizeof "Unit"); }

std::optional<std::string> toleranceStepsFault(std::span<const double> steps) {
  // An empty list is refused, and the loop stops at the first bad step. Steps must rise strictly,
  // so a repeated value fails as well.
  bool fine = !steps.empty() && steps.size() <= kMostToleranceSteps;
  for (std::size_t i = 0; fine && i < steps.size(); ++i) {
    fine = steps[i] >= kSmallestToleranceStep &&
           steps[i] <= kLargestToleranceStep &&
           (i == 0 || steps[i] > steps[i - 1]);
  }
  if (fine) return std::nullopt;
  char text[160];
  std::snprintf(text, sizeof text,
                "must be 1 to %zu rising numbers of wavelengths from %g to %g",
                kMostToleranceSteps, kSmallestToleranceStep,
                kLargestToleranceStep);
  return std::string(text);
}

std::optional<std::string> toleranceKindsFault(
    std::span<const std::string> names, std::span<const char* const> known) {
  bool fine = !names.empty();
  for (std::size_t i = 0; fine && i < names.size(); ++i) {
    fine = std::find(known.begin(), known.end(), names[i]) != known.end();
    // Compares with the names already passed, which refuses duplicates.
    for (std::size_t j = 0; fine && j < i; ++j) fine = names[j] != names[i];
  }
  if (fine) return std::nullopt;
  std::string text = "must name one or more of";
  for (std::size_t k = 0; k < known.size(); ++k) {
    // Each separator closes the quote before it and opens the next one. For known names a, b and c
    // the text grows to "a", then "a", "b", then "a", "b" and "c", and the return adds the last
    // closing quote. A single name takes just the first branch.
    text += k == 0 ? " \"" : k + 1 == known.size() ? "\" and \"" : "\", \"";
    text += known[k];
  }
  return text + "\", each once";
}

bool withinPhysicalOpticsReach(double wavelength, double mainDiameter,
                               double subDiameter, double focalLength) {
  // Hides the file's own within inside this function: here the limit is in wavelengths and has no
  // slack.
  auto within = [wavelength](double length, double most) {
    return length > 0 && length / wavelength <= most;
  };
  // An infinite wavelength would turn every ratio into 0 and pass, so it is excluded first.
  return wavelength > 0 && std::isfinite(wavelength) &&
         within(mainDiameter, kMostMainWavelengths) &&
         within(subDiameter, kMostSubWavelengths) &&
         within(focalLength, kMostFocalWavelengths);
}

const char* physicalOpticsReachFault(double wavelength, double mainDiameter,
                                     double subDiameter, double focalLength) {
  static const std::string text =
      "physical optics takes at most " + shown(kMostMainWavelengths) +
      " wavelengths across the main reflector, " + shown(kMostSubWavelengths) +
      " across the subreflector and " + shown(kMostFocalWavelengths) +
      " along the focal length";
  return withinPhysicalOpticsReach(wavelength, mainDiameter, subDiameter,
                                   focalLength)
             ? nullptr
             : text.c_str();
}

std::optional<StrutFault> strutsFault(double count, double width,
                                      double footRadius, double mainDiameter,
                                      double subRimRadius) {
  // Comparing with the floor admits whole numbers only: 3 passes, 2.5 does not.
  if (!(count >= 0 && count <= kMaxStruts && count == std::floor(count)))
    return StrutFault{"count", "Strut count", strutCountFault()};
  // With no struts, width and foot radius may be zero, but still not negative or infinite.
  const bool some = count > 0;
  auto fault = [](const char* key, const char* subject, std::string what) {
    return std::optional<StrutFault>(StrutFault{key, subject, std::move(what)});
  };
  const char* sign = some ? "must be positive" : "must not be negative";
  if (!(some ? width > 0 : width >= 0) || !std::isfinite(width))
    return fault("width", "Strut width", sign);
  if (!(some ? footRadius > 0 : footRadius >= 0) || !std::isfinite(footRadius))
    return fault("foot_radius", "Strut foot radius", sign);
  // The remaining checks compare struts with the reflectors and mean nothing without struts.
  if (!some) return std::nullopt;
  if (!(footRadius > subRimRadius)) {
    return fault("foot_radius", "Strut foot radius",
                 "must lie outside the subreflector's rim (radius " +
                     shown(subRimRadius) + ")");
  }
  if (!(footRadius <= 0.5 * mainDiameter)) {
    return fault("foot_radius", "Strut foot radius",
                 "must lie within the main reflector's rim (radius " +
                     shown(0.5 * mainDiameter) + ")");
  }
  // With a subreflector radius of zero or more, such a width would fail the next check too;
  // testing it here names the main diameter as the limit.
  if (!(width < mainDiameter)) {
    return fault(
        "width", "Strut width",
        "must be less than the main diameter (" + shown(mainDiameter) + ")");
  }
  // The foot is known to lie outside the subreflector's rim by now, so the length is positive. A
  // foot at 10 and a rim at 1.5 leave 8.5, which the width must stay below.
  if (!(width < footRadius - subRimRadius)) {
    return fault("width", "Strut width",
                 "must be less than the strut's length from the "
                 "subreflector's rim to its foot (" +
                     shown(footRadius - subRimRadius) + ")");
  }
  return std::nullopt;
}

const char* strutCountFault() {
  static const std::string text =
      "must be a whole number 0 to " + shown(kMaxStruts);
  return text.c_str();
}

const char* offsetFault(double offset, double mainDiameter) {
  static const std::string text = "Offsets must be at most " +
                                  shown(kMostOffsetInDiameters) +
                                  " times the main diameter";
  return offset <= kMostOffsetInDiameters * mainDiameter ? nullptr
                                                         : text.c_str();
}

const char* tiltFault(double tiltDeg) {
  static const std::string text =
      "Tilts must be within " + shown(kMostTiltDeg) + " degrees";
  return std::abs(tiltDeg) <= kMostTiltDeg ? nullptr : text.c_str();
}

double trustedFarFieldAngle(double wavelength, double largestGap) {
  // Without a positive gap the sampling sets no limit, and the angle is 90 degrees in radians.
  if (!(largestGap > 0)) return 0.5 * kPiDouble;
  // The cap at 1 keeps asin from returning NaN when the gap is small against the wavelength. A
  // ratio of 0.5 gives 0.5236, or 30 degrees.
  return std::asin(
      std::min(1.0, kTrustedGapFraction * wavelength / largestGap));
}

std::string farFieldAngleFault(const char* what, double limit) {
  // The limit arrives in radians. One of 12.348 degrees is shown as 12.34, where rounding to
  // nearest would show 12.35, an angle beyond it.
  char text[64];
  // Rounded down, so that the angle shown is one accepted.
  std::snprintf(text, sizeof text, "%.2f",
                std::floor(limit / kDegreeDouble * 100.0) / 100.0);
  return std::string(what) + " must be within +-" + text +
         " degrees of the axis, where the aperture's sampling holds "
         "(Design.radiation has the unperturbed antenna's whole sphere)";
}

const char* noiseTemperatureFault(double kelvin) {
  static const std::string text =
      "must be from 0 to " + shown(kMostNoiseK) + " K";
  return kelvin >= 0 && kelvin <= kMostNoiseK ? nullptr : text.c_str();
}

std::optional<std::string> zenithSkyFault(double zenithK, double backgroundK,
                                          double atmosphereK) {
  // The background temperature itself is accepted, the atmosphere's is not.
  if (zenithK >= backgroundK && zenithK < atmosphereK) return std::nullopt;
  return "must be at least " + shown(backgroundK) + " K and below " +
         shown(atmosphereK) + " K";
}

const char* feedLossFault(double lossDb) {
  static const std::string text =
      "must be from 0 to " + shown(kMostFeedLossDb) + " dB";
  return lossDb >= 0 && lossDb <= kMostFeedLossDb ? nullptr : text.c_str();
}

const char* elevationFault(double elevationDeg) {
  return elevationDeg >= 0 && elevationDeg <= 90
             ? nullptr
             : "must lie within 0 .. 90 degrees";
}

// Supplies the wording only; the caller counts the elevations.
const char* elevationCountFault() {
  static const std::string text =
      "must list 1 to " + std::to_string(kMostElevations) + " elevations";
  return text.c_str();
}

}  // namespace ringfocus
