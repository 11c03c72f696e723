/*
 * Recomputes a pattern table's beamwidth, first null and first sidelobe from the solved design
 * instead of searching its printed rows. The report's feed is rebuilt and laid on the solved
 * aperture, and the resulting amplitude gives a level function of U or of angle that findLobes
 * walks. The table supplies its kind, its frequency and unit, and the abscissae used for the
 * U-space reference and the step check. On failure `lobes` stays empty and `whyNot` holds the
 * reason.
 */
#include "view/pattern_lobes.h"

#include <cmath>

#include "design/aperture/aperture_table.h"
#include "design/aperture/illumination.h"
#include "design/pattern/pattern_rows.h"
#include "design/units.h"
#include "view/design_rebuild.h"

namespace ringfocus::view {
namespace {

// The walk's grid in U: a main lobe is at least ten steps wide and a
// sidelobe some fifty.
constexpr double kStepU = 0.02;
// At kStepU per step, a walk to this limit takes 20000 steps.
constexpr double kLimitU = 400;
constexpr double kUnderSampledShare = 0.1;  // of the beamwidth

std::optional<Lobes> angularLobes(const ApertureTable& apertureRadius,
                                  const ApertureTable& amplitude,
                                  float mainDiameter, float wavelength,
                                  float directivityDb) {
  const AngularPattern pattern = angularPattern(
      apertureRadius, amplitude, mainDiameter, wavelength, directivityDb, true);
  const double perU = wavelength / mainDiameter;  // sin theta
  // Turns the U step into degrees. With a main diameter of 100 wavelengths, perU is 0.01 and the
  // step is asin(0.0002), about 0.0115 degrees. From a product of 1 upwards asin has no usable
  // angle, so one degree is taken.
  const double step =
      perU * kStepU < 1 ? std::asin(perU * kStepU) / kDegree : 1.0;
  return findLobes(
      [&](double theta) {
        return angularLevelDb(pattern, amplitude, static_cast<float>(theta));
      },
      step, 90);
}

// The largest |integral| of the feed's U-space tables up to `index`, as
// the dialog keeps it for the tables' reference.
double uSpacePeak(const NormalisedAperture& grid,
                  const ApertureTable& amplitude, const Feed& feed,
                  std::size_t index) {
  double peak = 0;
  for (std::size_t k = 0; k <= index; ++k) {
    const PatternTable& table = feed.patterns[k];
    if (table.kind != PatternTable::Kind::kUSpace) continue;
    for (const auto& row : table.rows) {
      // The integral is evaluated again at the printed abscissa; a row whose abscissa is missing
      // contributes nothing.
      if (!row[0].value) continue;
      const float u = static_cast<float>(*row[0].value);
      peak = std::max(
          peak,
          std::fabs(static_cast<double>(uSpaceIntegral(grid, amplitude, u))));
    }
  }
  return peak;
}

std::optional<double> stepOf(const PatternTable& table) {
  if (table.rows.size() < 2 || !table.rows[0][0].value ||
      !table.rows[1][0].value) {
    return std::nullopt;
  }
  // The absolute value makes the step positive for descending rows too.
  return std::fabs(*table.rows[1][0].value - *table.rows[0][0].value);
}

}  // namespace

double roundStepBelow(double limit) {
  // For a limit of 0.037 the decade is 0.01: 0.05 is too large, so 0.02 is returned.
  const double decade = std::pow(10.0, std::floor(std::log10(limit)));
  for (double m : {5.0, 2.0, 1.0}) {
    if (m * decade <= limit) return m * decade;
  }
  // Reached when rounding in log10 or pow leaves the decade just above the limit.
  return decade;
}

PatternLobes patternLobes(const SolvedDesign* solved, const Feed& feed,
                          std::size_t index) {
  PatternLobes out;
  const PatternTable& table = feed.patterns[index];
  // Set before the early returns, so the table's step is known even when the lobes are not.
  out.tableStep = stepOf(table);
  const std::optional<FeedPattern> feedPattern = rebuildFeed(feed);
  if (solved == nullptr || !feedPattern) {
    out.whyNot = solved == nullptr
                     ? "the design cannot be solved again"
                     : "the report gives no beamwidth or level for the feed";
    return out;
  }
  // What the dialog holds at the table: the feed evaluated, then for an
  // angular table the frequency and unit of its block.
  const ApertureTable& radius = solved->mapping.apertureRadius;
  const ApertureIllumination lit =
      illuminationOf(solved->mapping, *feedPattern);
  const ApertureTable& amplitude = lit.apertureAmplitude;
  if (table.kind == PatternTable::Kind::kUSpace) {
    const NormalisedAperture grid = normaliseAperture(radius);
    const double peak = uSpacePeak(grid, amplitude, feed, index);
    out.boresightDb =
        20 * std::log10(std::fabs(uSpaceIntegral(grid, amplitude, 0)) / peak);
    out.lobes = findLobes(
        [&](double u) {
          // Not divided by the peak: that would shift each level equally, and lobe levels are
          // relative to boresight.
          return 20 * std::log10(std::fabs(static_cast<double>(uSpaceIntegral(
                          grid, amplitude, static_cast<float>(u)))));
        },
        kStepU, kLimitU);
  } else {
    const PatternBlock& block = table.block;
    const LengthUnit* unit = lengthUnitNamed(block.unitLabel);
    if (!block.frequencyGHz.value || unit == nullptr) {
      out.whyNot = "the report gives no frequency or unit for the table";
      return out;
    }
    const float mainDiameter = solved->geometry.mainDiameter;
    const float frequencyGHz = static_cast<float>(*block.frequencyGHz.value);
    const float wavelength = wavelengthOf(frequencyGHz, unit->metres);
    const float directivity = directivityDb(
        mainDiameter, wavelength, lit.spilloverLossDb, lit.taperLossDb);
    out.boresightDb = block.normalized ? 0 : directivity;
    out.lobes =
        angularLobes(radius, amplitude, mainDiameter, wavelength, directivity);
  }
  if (!out.lobes) {
    out.whyNot = "the computed pattern does not fall 3 dB below boresight";
    return out;
  }
  // A beamwidth of 1.2 gives a limit of 0.12, so a table step of 0.25 yields a finer step of 0.1.
  // A step equal to the limit is accepted.
  const double limit = kUnderSampledShare * out.lobes->beamwidth();
  if (out.tableStep && *out.tableStep > limit) {
    out.finerStep = roundStepBelow(limit);
  }
  return out;
}

}  // namespace ringfocus::view
