#include "design/input_rules.h"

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

namespace {

// D is a single-precision number: a bound a caller computes from the D it
// wrote (3.7 / 1e6, where the design holds 3.7000000477) passes.
constexpr double kSingleSlack = 1.0 / (1 << 20);

bool within(double value, double low, double high) {
  return value >= low * (1 - kSingleSlack) &&
         value <= high * (1 + kSingleSlack);
}

}  // namespace

const char* cadThicknessFault(double thickness, double diameter) {
  return within(thickness, diameter / 10000, diameter) &&
                 thickness >= kThinnestCad
             ? nullptr
             : "must be from D/10,000 to D, and at least 0.000001";
}

const char* cadToleranceFault(double tolerance, double diameter) {
  return within(tolerance, diameter / 1e6, diameter / 100)
             ? nullptr
             : "must be from D/1,000,000 to D/100";
}

const char* unitFault() { return predicate(kUnitRefusal, sizeof "Unit"); }

}  // namespace ringfocus
