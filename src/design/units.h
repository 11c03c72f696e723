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

// The impedance of free space, ohms.
inline constexpr double kFreeSpaceImpedance = 376.730313668;

// A length unit, every name and code it has: the one table the dialog, the
// report, the study, the CAD writers and the module read.
struct LengthUnit {
  const char* label;     // three characters: " in", " ft", " mm", " m "
  const char* name;      // "in", "ft", "mm", "m"
  float metres;          // metre factor as the dialog computes with it
  double exactMetres;    // metre factor for the double-precision analyses
  const char* stepName;  // the STEP writer's name of the unit
  int dxfCode;           // the drawing's $INSUNITS
  std::int32_t code;     // the dialog's answer, 1 to 4
};

inline constexpr LengthUnit kLengthUnits[] = {
    {" in", "in", 0.0254f, 0.0254, "INCH", 1, 1},
    {" ft", "ft", 0.3048f, 0.3048, "FT", 2, 2},
    {" mm", "mm", 0.001f, 0.001, "MM", 4, 3},
    {" m ", "m", 1.0f, 1.0, "M", 6, 4}};

static_assert([] {
  for (int i = 0; i < 4; ++i)
    if (kLengthUnits[i].code != i + 1) return false;
  return true;
}());

// The unit of code 1 to 4, or nullptr for any other code.
inline const LengthUnit* lengthUnit(std::int32_t code) {
  return code >= 1 && code <= 4 ? &kLengthUnits[code - 1] : nullptr;
}

// The unit whose name is `name` ("in", "m"), or nullptr.
inline const LengthUnit* lengthUnitNamed(std::string_view name) {
  for (const LengthUnit& unit : kLengthUnits) {
    if (name == unit.name) return &unit;
  }
  return nullptr;
}

// The free-space wavelength in `unit` of a frequency in GHz, in double
// precision with the exact speed of light, for the analyses that choose a
// design. (The dialog prints numbers of its own float rule, wavelengthOf.)
inline double wavelengthIn(double frequencyGHz, const LengthUnit& unit) {
  return kSpeedOfLightDouble / frequencyGHz / unit.exactMetres;
}

}  // namespace ringfocus
