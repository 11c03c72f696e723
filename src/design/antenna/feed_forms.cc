/*
 * Turns computed or measured far fields into a feed field placed on a design. The spectrum
 * builders leave the frequencies ascending and distinct, each with its cuts at the same index, and
 * placeFeed relies on that pairing. It fits the phase centre at the reference frequency, refers
 * every cut's phase to that one point and scales each cut by its own co-polar peak. The rim levels
 * are read back from the finished field, so they come last.
 */
#include "design/antenna/feed_forms.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "design/feed/phase_centre.h"

namespace ringfocus {
namespace {

// The frequencies sorted, repeats dropped.
std::vector<double> distinctFrequencies(std::span<const double> frequencies) {
  std::vector<double> out(frequencies.begin(), frequencies.end());
  std::sort(out.begin(), out.end());
  // unique drops only neighbouring repeats, so the sort must come first.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

template <class Pattern>
FeedSpectrum computedSpectrum(std::span<const double> frequenciesGHz,
                              const LengthUnit& unit, Pattern pattern) {
  FeedSpectrum s;
  s.unit = &unit;
  s.frequenciesGHz = distinctFrequencies(frequenciesGHz);
  const std::vector<double> angles = feedSampleAnglesDeg();
  for (double ghz : s.frequenciesGHz)
    s.cuts.push_back(pattern(wavelengthIn(ghz, unit), angles));
  return s;
}

// The azimuthal mean of the power at theta.
double meanPower(const FeedPlaneFields& f) {
  // Over phi the cos^2 and sin^2 terms average to one half and the cos sin products to zero, which
  // leaves half the sum of the four powers.
  return 0.5 * (std::norm(f.e.co) + std::norm(f.e.cross) + std::norm(f.h.co) +
                std::norm(f.h.cross));
}

double largestCoPolar(const FeedCuts& cuts) {
  double peak = 0;
  for (const auto* plane : {&cuts.e, &cuts.h})
    for (const std::complex<double>& c : plane->co)
      peak = std::max(peak, std::abs(c));
  return peak;
}

// The cuts as the feed field's, their phase referred to the point `z` along
// the beam from the feed's reference point, divided by `scale`.
PlaneCut planeCutOf(const FeedCuts& cuts, double frequencyGHz, double k,
                    double z, double scale) {
  PlaneCut out;
  out.frequencyGHz = frequencyGHz;
  const std::size_t n = cuts.thetaDeg.size();
  const bool whole = cuts.e.co.size() == n && cuts.e.cross.size() == n &&
                     cuts.h.co.size() == n && cuts.h.cross.size() == n;
  // A cut with missing columns or no co-polar peak keeps its frequency but gets no angles, so its
  // field evaluates to zero.
  if (!whole || !(scale > 0)) return out;
  for (std::size_t i = 0; i < n; ++i) {
    const double theta = cuts.thetaDeg[i] * kDegreeDouble;
    // A source at z along the beam carries the phase k z cos(theta), which this turn cancels. If
    // the centre lies at z + d instead, k d cos(theta) remains, which is the defocus.
    const std::complex<double> turn =
        std::polar(1.0 / scale, -k * z * std::cos(theta));
    out.angles.push_back(theta);
    out.fields.push_back({{cuts.e.co[i] * turn, cuts.e.cross[i] * turn},
                          {cuts.h.co[i] * turn, cuts.h.cross[i] * turn}});
  }
  return out;
}

double beamwidth10Of(const FeedCuts& cuts) {
  const auto e = levelAngleDeg(cuts.thetaDeg, cuts.e.co, -10.0);
  const auto h = levelAngleDeg(cuts.thetaDeg, cuts.h.co, -10.0);
  if (!e || !h) return std::nan("");
  // Each angle is half a beamwidth, so the sum is the mean of the two full widths: 14 and 16
  // degrees give 30, the mean of 28 and 32.
  return *e + *h;
}

}  // namespace

std::vector<double> feedSampleAnglesDeg() {
  std::vector<double> angles(1801);
  // Dividing the index avoids the drift of adding 0.1 repeatedly, and the last angle, 1800 / 10,
  // is exactly 180.
  for (std::size_t i = 0; i < angles.size(); ++i)
    angles[i] = static_cast<double>(i) / 10.0;
  return angles;
}

FeedSpectrum hornSpectrum(const CorrugatedHorn& horn,
                          std::span<const double> frequenciesGHz,
                          const LengthUnit& unit) {
  return computedSpectrum(
      frequenciesGHz, unit,
      [&](double wavelength, const std::vector<double>& angles) {
        return hornPattern(horn, wavelength, angles);
      });
}

FeedSpectrum gaussianSpectrum(const GaussianBeam& beam,
                              std::span<const double> frequenciesGHz,
                              const LengthUnit& unit) {
  return computedSpectrum(
      frequenciesGHz, unit,
      [&](double wavelength, const std::vector<double>& angles) {
        return gaussianBeamPattern(beam, wavelength, angles);
      });
}

FeedSpectrum measuredSpectrum(std::vector<double> frequenciesGHz,
                              std::vector<FeedCuts> cuts,
                              const LengthUnit& unit) {
  std::vector<std::size_t> order(std::min(frequenciesGHz.size(), cuts.size()));
  std::iota(order.begin(), order.end(), std::size_t{0});
  // A stable sort leaves repeats in the order given, so the loop below keeps the first: 12, 10, 12
  // GHz gives the order 1, 0, 2, and index 2 is dropped.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) {
                     return frequenciesGHz[a] < frequenciesGHz[b];
                   });
  FeedSpectrum s;
  s.unit = &unit;
  for (std::size_t i : order) {
    if (!s.frequenciesGHz.empty() &&
        s.frequenciesGHz.back() == frequenciesGHz[i])
      continue;
    s.frequenciesGHz.push_back(frequenciesGHz[i]);
    s.cuts.push_back(std::move(cuts[i]));
  }
  return s;
}

std::variant<FeedPattern, FeedTableRefusal> amplitudePattern(
    const FeedCuts& cuts) {
  static constexpr double kFloorDb = -200;
  auto db = [](std::complex<double> c) {
    const double level = 20.0 * std::log10(std::abs(c));
    return std::isfinite(level) ? std::max(level, kFloorDb) : kFloorDb;
  };
  const std::size_t n = cuts.thetaDeg.size();
  if (cuts.e.co.size() != n || cuts.h.co.size() != n)
    return FeedTableRefusal{0, "the planes have different counts of angles"};
  std::vector<FeedTableRow> rows;
  for (std::size_t i = 0; i < n; ++i)
    rows.push_back(FeedTableRow{cuts.thetaDeg[i], db(cuts.e.co[i]),
                                std::optional<double>(db(cuts.h.co[i]))});
  return FeedPattern::tabulated(rows);
}

// An empty spectrum also gives 0, so a caller must rule that out before indexing.
std::size_t nearestFrequency(const FeedSpectrum& spectrum,
                             double frequencyGHz) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < spectrum.frequenciesGHz.size(); ++i) {
    if (std::abs(spectrum.frequenciesGHz[i] - frequencyGHz) <
        std::abs(spectrum.frequenciesGHz[best] - frequencyGHz))
      best = i;
  }
  return best;
}

std::optional<PlacedFeed> placeFeed(const FeedSpectrum& spectrum,
                                    double referenceGHz, double rimHalfAngle) {
  if (spectrum.cuts.empty() || spectrum.unit == nullptr) return std::nullopt;
  const LengthUnit& unit = *spectrum.unit;
  const double rimDeg = rimHalfAngle / kDegreeDouble;
  const std::size_t ref = nearestFrequency(spectrum, referenceGHz);
  const std::optional<double> zRef =
      phaseCentre(spectrum.cuts[ref],
                  wavelengthIn(spectrum.frequenciesGHz[ref], unit), rimDeg);
  if (!zRef || !std::isfinite(*zRef)) return std::nullopt;
  PlacedFeed placed;
  placed.referenceGHz = spectrum.frequenciesGHz[ref];
  placed.phaseCentre = *zRef;
  std::vector<PlaneCut> planeCuts;
  for (std::size_t i = 0; i < spectrum.cuts.size(); ++i) {
    const double ghz = spectrum.frequenciesGHz[i];
    const double wavelength = wavelengthIn(ghz, unit);
    const FeedCuts& cuts = spectrum.cuts[i];
    // The turn uses the reference phase centre at every frequency; using each frequency's own
    // would erase the defocus from the phase.
    planeCuts.push_back(planeCutOf(cuts, ghz, 2.0 * kPiDouble / wavelength,
                                   *zRef, largestCoPolar(cuts)));
    FeedAtFrequency at;
    at.frequencyGHz = ghz;
    // A failed fit here makes only this frequency's phase centre and defocus NaN; its field is
    // still built.
    at.phaseCentre =
        phaseCentre(cuts, wavelength, rimDeg).value_or(std::nan(""));
    at.defocus = at.phaseCentre - *zRef;
    at.beamwidth10Deg = beamwidth10Of(cuts);
    placed.frequencies.push_back(at);
  }
  // The phase centre stays at its default 0, because planeCutOf has already referred the phase to
  // *zRef; passing it on would count the shift twice.
  placed.field = FeedField::ofCuts(std::move(planeCuts));
  for (FeedAtFrequency& at : placed.frequencies) {
    // Asked at its own frequency, at() finds that frequency's cut again. The ratio cancels the
    // cut's scale, and a cut without a field gives 0 / 0, hence NaN.
    const double axis = meanPower(placed.field.at(0.0, at.frequencyGHz));
    const double rim =
        meanPower(placed.field.at(rimHalfAngle, at.frequencyGHz));
    at.rimLevelDb = 10.0 * std::log10(rim / axis);
  }
  return placed;
}

}  // namespace ringfocus
