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

}  // namespace ringfocus
