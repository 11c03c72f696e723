#include "design/input_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "design/units.h"

namespace ringfocus {
namespace {

// The predicate of a dialog sentence: what follows " <Quantity> ".
constexpr const char* predicate(const char* sentence, std::size_t nameSize) {
  return sentence + nameSize;
}

constexpr char kBeamwidthRefusal[] = " Beamwidth must be between 0 and 360";

}  // namespace

const char* refuseMainDiameter(float diameter) {
  return diameter > 0 && std::isfinite(diameter) ? nullptr
                                                 : " Diameter must be positive";
}

const char* refuseFeedAnswer(float answer) {
  if (answer == 0) return " Effective f/D must not be zero";
  if (!std::isfinite(answer)) return " Effective f/D must be finite";
  return nullptr;
}

const char* refuseFrequency(float frequencyGHz) {
  return frequencyGHz > 0 && std::isfinite(frequencyGHz)
             ? nullptr
             : " Frequency must be positive";
}

const char* refuseBeamwidth(float beamwidth) {
  return beamwidth > 0 && beamwidth < 360 ? nullptr : kBeamwidthRefusal;
}

const char* beamwidthFault(float beamwidth) {
  const char* refusal = refuseBeamwidth(beamwidth);
  return refusal ? predicate(refusal, sizeof " Beamwidth") : nullptr;
}

const char* frequencyFault(float frequencyGHz) {
  return frequencyGHz >= kLowestFrequencyGHz &&
                 frequencyGHz <= kHighestFrequencyGHz
             ? nullptr
             : "must be between 0.1 and 3000 GHz";
}

const char* surfaceRmsFault(float rms, float wavelength) {
  return rms < 0.25f * wavelength ? nullptr
                                  : "must be less than a quarter wavelength";
}

std::int32_t unitCodeNamed(std::string_view name) {
  const LengthUnit* unit = lengthUnitNamed(name);
  return unit ? static_cast<std::int32_t>(unit - kLengthUnits) + 1 : 0;
}

const char* poSubreflectorFault(double subWavelengths) {
  return subWavelengths >= kFewestPoSubWavelengths
             ? nullptr
             : "physical optics needs a subreflector at least 8 wavelengths "
               "across";
}

const char* poPowerFault(double missed, double pastRim, double intoHole,
                         double onAperture) {
  const double sum = missed + pastRim + intoHole + onAperture;
  const double least = std::min({missed, pastRim, intoHole, onAperture});
  return std::abs(sum - 1.0) <= kPoPowerTolerance &&
                 least >= -kPoPowerTolerance && onAperture > 0
             ? nullptr
             : "physical optics does not account for the feed's power in "
               "this design: its numbers would mean nothing";
}

const char* poCutAngleFault(double degrees) {
  return degrees >= 0 && degrees <= 180
             ? nullptr
             : "angles must be between 0 and 180 degrees";
}

const char* perturbedAngleFault(double degrees) {
  return degrees >= -180 && degrees <= 180
             ? nullptr
             : "angles must be between -180 and 180 degrees";
}

std::string poStudyWorkFault(double work, std::int64_t designs) {
  if (work <= kMostPoStudyWork) return {};
  char text[200];
  std::snprintf(text, sizeof text,
                "physical optics of %lld designs is %.2g terms of work, more "
                "than the %.0e a study takes without --force",
                static_cast<long long>(designs), work, kMostPoStudyWork);
  return text;
}

const char* unitFault() { return predicate(kUnitRefusal, sizeof "Unit"); }

std::optional<std::string> toleranceStepsFault(std::span<const double> steps) {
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
    for (std::size_t j = 0; fine && j < i; ++j) fine = names[j] != names[i];
  }
  if (fine) return std::nullopt;
  std::string text = "must name one or more of";
  for (std::size_t k = 0; k < known.size(); ++k) {
    text += k == 0 ? " \"" : k + 1 == known.size() ? "\" and \"" : "\", \"";
    text += known[k];
  }
  return text + "\", each once";
}

}  // namespace ringfocus
