// Feeds whose far field follows the frequency (a corrugated horn, a
// Gaussian beam) or is measured at each frequency (cut files), made into
// the antenna's feed field. The design puts the feed's phase centre at the
// reference frequency where its feed point is; at every other frequency the
// phase centre lies elsewhere on the axis, and that offset is left in the
// field's phase, so that each analysis sees it as the axial defocus it is.
#pragma once

#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "design/antenna/feed_field.h"
#include "design/feed/corrugated_horn.h"
#include "design/feed/feed_cuts.h"
#include "design/feed/feed_pattern.h"
#include "design/feed/gaussian_beam.h"
#include "design/units.h"

namespace ringfocus {

// A feed's far field at each of its frequencies (ascending), the phase
// referred to the feed's own reference point: a horn's aperture centre, a
// Gaussian beam's reference point, a measured file's origin. Lengths in
// `unit`.
struct FeedSpectrum {
  std::vector<double> frequenciesGHz;
  std::vector<FeedCuts> cuts;  // one per frequency
  const LengthUnit* unit = nullptr;
};

// The angles at which a computed feed is sampled: 0 to 180 degrees by
// 0.1 degree.
std::vector<double> feedSampleAnglesDeg();

// The horn (its radius in `unit`) and the beam at each frequency, sorted,
// repeats dropped.
FeedSpectrum hornSpectrum(const CorrugatedHorn& horn,
                          std::span<const double> frequenciesGHz,
                          const LengthUnit& unit);
FeedSpectrum gaussianSpectrum(const GaussianBeam& beam,
                              std::span<const double> frequenciesGHz,
                              const LengthUnit& unit);
// Measured cuts, one per frequency (any order; repeats keep the first).
FeedSpectrum measuredSpectrum(std::vector<double> frequenciesGHz,
                              std::vector<FeedCuts> cuts,
                              const LengthUnit& unit);

// The index of the spectrum's frequency nearest `frequencyGHz` (the lower
// at a midpoint).
std::size_t nearestFrequency(const FeedSpectrum& spectrum, double frequencyGHz);

// The co-polar amplitude of the cuts' E- and H-planes as a measured
// pattern of two planes, for what takes a feed's amplitude alone (the
// dialog's losses on its aperture samples, the level at the rim); levels
// below -200 dB, and nulls, are held at -200 dB. Refused as a table of
// those levels would be.
std::variant<FeedPattern, FeedTableRefusal> amplitudePattern(
    const FeedCuts& cuts);

// What the feed is at one of its frequencies, seen out to the design's rim
// half-angle.
struct FeedAtFrequency {
  double frequencyGHz = 0;
  // The phase centre fitted out to the rim, from the feed's reference
  // point along its beam (a horn's lies behind its aperture: negative).
  double phaseCentre = 0;
  // Its distance in front of the phase centre at the reference frequency,
  // where the design puts the feed: the axial defocus at this frequency.
  double defocus = 0;
  // The full beamwidth at -10 dB (the mean of the E- and H-plane angles),
  // degrees; NaN where the level is not reached.
  double beamwidth10Deg = 0;
  // The level of the azimuthal mean power at the rim against the axis, dB.
  double rimLevelDb = 0;
};

// The feed placed on a design whose rim the feed sees at `rimHalfAngle`
// (radians): its field, normalised to 1 at the peak of its co-polar field,
// and what it is at each frequency.
struct PlacedFeed {
  FeedField field = FeedField::cosHalfAngle(0);
  double referenceGHz = 0;
  // The phase centre at the reference frequency, from the feed's
  // reference point: where the design's feed point lies.
  double phaseCentre = 0;
  std::vector<FeedAtFrequency> frequencies;  // as the spectrum's
};

// Nothing where the phase centre cannot be fitted at the reference
// frequency (no power inside the rim).
std::optional<PlacedFeed> placeFeed(const FeedSpectrum& spectrum,
                                    double referenceGHz, double rimHalfAngle);

// The distance from the feed's aperture, seen by its phase centre, at
// which its far field begins: 2 d^2 / lambda, in the wavelength's unit.
inline double farFieldDistance(double apertureDiameter, double wavelength) {
  return 2.0 * apertureDiameter * apertureDiameter / wavelength;
}

}  // namespace ringfocus
