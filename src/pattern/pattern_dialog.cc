/*
 * Asks for and prints two far-field tables of the current design, one over U and one over the
 * pattern angle. Both read a range, normalise the aperture once, evaluate radiationIntegral per
 * row and write to the console and the report. They work on the shared DesignState, which
 * remembers the ranges and the U-space peak between calls; the angle table also stores the
 * wavelength and directivity there. A return of false means the opening question was not answered
 * with yes.
 */
#include "pattern/pattern_dialog.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "dialog/answers.h"
#include "dialog/layout.h"
#include "dialog/range_answers.h"
#include "dialog/table_rows.h"
#include "pattern/radiation_integral.h"

namespace ringfocus {
namespace {

// Added to the quotient (stop - start) / step before truncation: 9.9999 + 1.4 gives 11 rows, so
// the stop is still reached, while 9.5 + 1.4 gives 10.
constexpr float kRowOffset = 1.4f;
constexpr std::int64_t kMaxUSpaceRows = 2001;
// With the frequency in GHz the quotient is in metres: 10 GHz gives 0.02998.
constexpr float kSpeedOfLight = 0.2997925f;  // metres per nanosecond
// The two floors are one limit, 20 log10(1e-12) = -240, and have to change together.
constexpr float kFloorDb = -240.0f;
constexpr float kFloorRatio = 1e-12f;

// The full circle of diameter D times the spillover and taper
// efficiencies. The taper loss already counts the subreflector's shadow
// (zero amplitude inside Ds/2), so the area is that of the whole circle.
float directivityDb(const DesignState& s) {
  // Diameter and wavelength must be in the same unit. For a ratio of 100, ka is 314.16 and the
  // area term 49.94 dB; the losses are added to it, so they have to be stored as negative
  // decibels.
  const float ka = kPi * s.mainDiameter / s.wavelength;
  return 10.0f * std::log10(ka * ka) + s.spilloverLossDb + s.taperLossDb;
}

void toConsoleThenReport(Dialog& dialog, const Layout& layout,
                         std::initializer_list<FieldValue> values = {}) {
  write(dialog.console, layout, values);
  write(dialog.report, layout, values);
}

}  // namespace

bool runUSpacePattern(Dialog& dialog) {
  static const Layout kRow(R"(F16.4, F16.3)");
  DesignState& s = dialog.state;
  dialog.console.openLine(" U-space pattern? ");
  if (NYES(dialog.console) != 1) return false;
  // What an answer leaves empty keeps the value of the last table.
  float& start = s.ranges.uStart;
  float& stop = s.ranges.uStop;
  float& step = s.ranges.uStep;
  // The row count sizes both vectors below, so its limit also bounds their memory.
  const std::int64_t rows = readTableRange(
      dialog.console, " Enter U (sin(theta)*dia/wavel)  start,stop,step ",
      kRowOffset, kMaxUSpaceRows, start, stop, step);

  // Every row before the heading: the table is relative to the peak, which
  // may lie in any row (or in an earlier table since the feed evaluation).
  const NormalisedAperture grid = normaliseAperture(s.apertureRadius);
  std::vector<float> abscissa(static_cast<std::size_t>(rows));
  std::vector<float> integral(static_cast<std::size_t>(rows));
  for (std::size_t i = 0; i < abscissa.size(); ++i) {
    // Taken from the index rather than by repeated addition, so rounding does not build up: start
    // -2, step 0.5, row 3 gives -0.5.
    abscissa[i] = static_cast<float>(i) * step + start;
    integral[i] = radiationIntegral(grid, s.apertureAmplitude,
                                    kPi * std::fabs(abscissa[i]));
    // The peak is only ever raised here. With 0.5 kept from an earlier table, a row of 0.05 shows
    // as -20 dB even if the new range misses the main lobe.
    if (std::fabs(integral[i]) > s.uPeak) s.uPeak = std::fabs(integral[i]);
  }

  dialog.console.line(" Sin(Theta)*dia/wavel  Amplitude dB");
  dialog.report.line(" Sin(Theta)*dia/wavel  Amplitude dB");
  for (std::size_t i = 0; i < abscissa.size(); ++i) {
    const float ratio = std::fabs(integral[i] / s.uPeak);
    float level = kFloorDb;
    // A null of the pattern keeps the floor value, since the logarithm of zero is not finite.
    if (ratio > kFloorRatio) level = 20.0f * std::log10(ratio);
    write(dialog.report, kRow, {abscissa[i], level});
    write(dialog.console, kRow, {abscissa[i], level});
  }
  return true;
}

bool runAnglePattern(Dialog& dialog) {
  static const Layout kBlock(
      R"(" Main diameter:       ", F9.3, A3, /, )"
      R"(" Frequency (GHz):     ", F9.4, /, )"
      R"(" Directivity:         ", F9.2, " dB without diffraction loss")");
  static const Layout kRow(R"(F12.4, F13.2)");
  DesignState& s = dialog.state;
  Console& console = dialog.console;
  console.openLine(" Find pattern? ");
  if (NYES(console) != 1) return false;
  console.openLine(" Enter frequency (GHz) ");
  readNumbers(console, {&s.frequencyGHz});
  const LengthUnit& unit = readLengthUnit(console, s.lengthUnitCode);
  // Dividing by the unit's length in metres puts the wavelength in the unit of the diameter. It
  // must be stored before directivityDb runs, which reads it from the state.
  s.wavelength = kSpeedOfLight / (s.frequencyGHz * unit.metres);
  s.directivityDb = directivityDb(s);
  toConsoleThenReport(dialog, kBlock,
                      {s.mainDiameter, std::string_view(unit.label),
                       s.frequencyGHz, s.directivityDb});

  float& start = s.ranges.angleStart;
  float& stop = s.ranges.angleStop;
  float& step = s.ranges.angleStep;
  const std::int64_t rows =
      readTableRange(console, " Enter angle  start,stop,step ", kRowOffset,
                     kMaxTableRows, start, stop, step);
  console.openLine(" Normalized pattern? ");
  s.ranges.normalizedPattern = NYES(console);
  const bool normalized = s.ranges.normalizedPattern == 1;

  const NormalisedAperture grid = normaliseAperture(s.apertureRadius);
  // Each row is scaled by this one on-axis value, so no search for a peak is needed and rows can
  // be written as they are computed.
  const float boresightNorm =
      1.0f / boresightIntegral(grid, s.apertureAmplitude);
  if (!normalized) {
    // The casts give console and report one pointer type, without which the braced list has no
    // element type.
    for (LineSink* sink : {static_cast<LineSink*>(&console),
                           static_cast<LineSink*>(&dialog.report)}) {
      sink->line("");
      sink->line(" Without Diffraction Loss from Finite Subreflector");
    }
  }
  for (LineSink* sink : {static_cast<LineSink*>(&console),
                         static_cast<LineSink*>(&dialog.report)}) {
    sink->line("");
    sink->line(" Pattern Angle  Amplitude dB");
  }
  const float aperture = s.mainDiameter * kPi;
  for (std::int64_t i = 1; i <= rows; ++i) {
    const float theta = static_cast<float>(i - 1) * step + start;
    // The same argument as pi times U in the other table: 30 degrees on a dish 10 wavelengths wide
    // gives 31.416 * 0.5 = 15.7. The absolute value gives angles on both sides of the axis equal
    // levels.
    const float u =
        (aperture * std::sin(std::fabs(theta * kDegree))) / s.wavelength;
    const float p = radiationIntegral(grid, s.apertureAmplitude, u);
    float level = 20.0f * std::log10(std::fabs(p * boresightNorm));
    // Shifts the relative level to an absolute one: -3 dB under a directivity of 45 dB becomes 42
    // dB.
    if (!normalized) level = s.directivityDb + level;
    toConsoleThenReport(dialog, kRow, {theta, level});
  }
  return true;
}

}  // namespace ringfocus
