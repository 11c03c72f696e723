// Length units the user may name and the physical constants the program
// uses, each defined here once for the dialog and the viewer alike.
#pragma once

#include <cstdint>
#include <numbers>
#include <string_view>

namespace ringfocus {

// Pi in the precision each computation uses.
inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr double kPiDouble = std::numbers::pi;

// Radians per degree as every angle the dialog has printed was converted:
// pi/180 to seven significant digits. It is not the float nearest pi/180
// (0.017453292f); changing it would change the last digit of printed
// angles.
inline constexpr float kDegree = 0.01745329f;
static_assert(kDegree != std::numbers::pi_v<float> / 180);

// Radians per degree for the double-precision analyses.
inline constexpr double kDegreeDouble = std::numbers::pi / 180.0;

// The speed of light in vacuum, metres per nanosecond: a wavelength in
// metres is this over the frequency in GHz.
inline constexpr float kSpeedOfLight = 0.2997925f;
// The same, exact, for the double-precision analyses.
inline constexpr double kSpeedOfLightDouble = 0.299792458;

// A length unit as the CHAMP export and the angular pattern select it.
struct LengthUnit {
  const char* label;  // three characters: " in", " ft", " mm", " m "
  float metres;       // metre factor
};

inline constexpr LengthUnit kLengthUnits[] = {
    {" in", 0.0254f}, {" ft", 0.3048f}, {" mm", 0.001f}, {" m ", 1.0f}};

// The unit of code 1 to 4, or nullptr for any other code.
inline const LengthUnit* lengthUnit(std::int32_t code) {
  return code >= 1 && code <= 4 ? &kLengthUnits[code - 1] : nullptr;
}

// The unit whose label, without its blanks, is `name` ("in", "m"), or
// nullptr.
inline const LengthUnit* lengthUnitNamed(std::string_view name) {
  for (const LengthUnit& unit : kLengthUnits) {
    std::string_view label = unit.label;
    label.remove_prefix(label.find_first_not_of(' '));
    label.remove_suffix(label.size() - 1 - label.find_last_not_of(' '));
    if (!name.empty() && label == name) return &unit;
  }
  return nullptr;
}

}  // namespace ringfocus
