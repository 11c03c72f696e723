#include "design/feed/feed_table.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "design/input_rules.h"
#include "design/units.h"

namespace ringfocus {
namespace {

// Simpson panels of at most 0.05 degrees: a table sampled every degree from
// a smooth pattern integrates to well within 0.001 dB of its closed form.
constexpr double kPanel = 0.05 / 180 * kPiDouble;
// Beyond this a level is no measurement; it also keeps differences finite.
constexpr double kLevelLimitDb = kMostPatternLevelDb;

// A table that ends above the floor short of 180 degrees: where it ends and
// what would complete it, so that a 0-90 degree measurement says what to add.
std::string stopsShort(double lastAngleDeg, double lastLevelDb) {
  std::ostringstream text;
  text << "the table stops short of 180 degrees above -60 dB: it ends at "
       << lastAngleDeg << " degrees at " << lastLevelDb
       << " dB from the peak; add rows out to 180 degrees, or on to where "
          "the level is 60 dB below the peak";
  return text.str();
}

std::optional<FeedTableRefusal> refusal(std::span<const FeedTableRow> rows) {
  if (rows.size() < 2)
    return FeedTableRefusal{0, "a pattern table needs at least two rows"};
  if (rows.size() > kMaxPatternRows)
    return FeedTableRefusal{kMaxPatternRows, tooManyPatternRows()};
  const bool twoPlanes = rows[0].secondLevelDb.has_value();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FeedTableRow& r = rows[i];
    if (!std::isfinite(r.angleDeg))
      return FeedTableRefusal{i, "the angle is not a finite number"};
    if (r.secondLevelDb.has_value() != twoPlanes)
      return FeedTableRefusal{i, "every row needs as many levels as the first"};
    for (double level : {r.levelDb, r.secondLevelDb.value_or(0)}) {
      if (!(std::fabs(level) <= kLevelLimitDb))
        return FeedTableRefusal{
            i, "a level is not between " +
                   std::to_string(-kMostPatternLevelDb) + " and " +
                   std::to_string(kMostPatternLevelDb) + " dB"};
    }
    if (i == 0 && r.angleDeg != 0)
      return FeedTableRefusal{i, "the first angle must be 0 degrees"};
    if (i > 0 && !(r.angleDeg > rows[i - 1].angleDeg))
      return FeedTableRefusal{i, "the angles must rise strictly"};
    if (r.angleDeg > 180)
      return FeedTableRefusal{i, "an angle beyond 180 degrees"};
  }
  // Attenuations (0 dB at the peak, growing away from it) rather than
  // levels: lit by them the feed would radiate mostly backwards.
  std::optional<std::size_t> aboveThree;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (double level : {rows[i].levelDb, rows[i].secondLevelDb.value_or(0)}) {
      if (level < 0) return std::nullopt;
      if (level > 3 && !aboveThree) aboveThree = i;
    }
  }
  if (aboveThree) return FeedTableRefusal{*aboveThree, kAttenuationsRefusal};
  return std::nullopt;
}

// The cut is abrupt: -60 dB gives 1e-6, anything lower exactly 0.
double powerOf(double levelDb) {
  return levelDb >= kFeedTableFloorDb ? std::pow(10.0, levelDb / 10) : 0.0;
}

// 10 log10 of the planes' mean power, formed relative to the larger level so
// that it neither overflows nor underflows.
double meanLevelDb(const FeedTableRow& r) {
  if (!r.secondLevelDb) return r.levelDb;
  const double top = std::max(r.levelDb, *r.secondLevelDb);
  // The larger level contributes exactly 1, so the mean lies between 0.5 and 1. Levels 0 and -10
  // give 0.55, or about -2.6 dB.
  const double mean = (std::pow(10.0, (r.levelDb - top) / 10.0) +
                       std::pow(10.0, (*r.secondLevelDb - top) / 10.0)) /
                      2.0;
  return top + 10.0 * std::log10(mean);
}

}  // namespace

std::variant<FeedTable, FeedTableRefusal> FeedTable::make(
    std::span<const FeedTableRow> rows) {
  if (std::optional<FeedTableRefusal> why = refusal(rows)) return *why;
  FeedTable t;
  t.planes_ = rows[0].secondLevelDb ? 2 : 1;
  t.given_ = rows.size();
  t.peakDb_ = -kLevelLimitDb;
  t.largestDb_ = -kLevelLimitDb;
  for (const FeedTableRow& r : rows) {
    t.largestDb_ = std::max(
        {t.largestDb_, r.levelDb, r.secondLevelDb.value_or(r.levelDb)});
  }
  for (const FeedTableRow& r : rows)
    t.peakDb_ = std::max(t.peakDb_, meanLevelDb(r));
  for (const FeedTableRow& r : rows) {
    t.angle_.push_back(r.angleDeg / 180 * kPiDouble);
    t.level_[0].push_back(r.levelDb - t.peakDb_);
    if (t.planes_ == 2) t.level_[1].push_back(*r.secondLevelDb - t.peakDb_);
    t.mean_.push_back(meanLevelDb(r) - t.peakDb_);
  }
  if (rows.back().angleDeg < 180) {
    // Below the floor the rest of the sphere carries no power; above it the
    // table leaves power unaccounted for.
    if (t.mean_.back() > kFeedTableFloorDb)
      return FeedTableRefusal{rows.size() - 1,
                              stopsShort(rows.back().angleDeg, t.mean_.back())};
    t.angle_.push_back(kPiDouble);
    for (int p = 0; p < t.planes_; ++p)
      t.level_[p].push_back(t.level_[p].back());
    t.mean_.push_back(t.mean_.back());
  }
  t.enclosed_.push_back(0);
  for (std::size_t k = 0; k + 1 < t.angle_.size(); ++k) {
    t.enclosed_.push_back(t.enclosed_.back() +
                          t.powerBetween(k, t.angle_[k], t.angle_[k + 1]));
  }
  return t;
}

// With 0 dB at 40 degrees and -40 dB at 90, 65 degrees gives s = 0.5, -20 dB and a power of 0.01.
// The floor applies after interpolation, so power can stop partway through an interval.
double FeedTable::power(std::size_t k, double theta) const {
  const double s = (theta - angle_[k]) / (angle_[k + 1] - angle_[k]);
  return powerOf(mean_[k] + s * (mean_[k + 1] - mean_[k]));
}

// Needs t >= 0, or the subtraction would wrap. An angle on an inner row belongs to the interval
// starting there; the last angle has none, so the minimum puts it in the one before.
std::size_t FeedTable::interval(double t) const {
  const auto above = std::upper_bound(angle_.begin(), angle_.end(), t);
  return std::min<std::size_t>(
      static_cast<std::size_t>(above - angle_.begin()) - 1, size() - 2);
}

// Simpson's rule over [from, to] inside interval k, of P(theta) sin(theta).
double FeedTable::powerBetween(std::size_t k, double from, double to) const {
  if (!(to > from)) return 0;
  // Simpson's rule needs an even number of panels: 0.25 degrees gives ceil(2.5) = 3 pairs, so 6.
  // Staying inside one interval keeps the kinks at the rows on panel edges.
  const int panels =
      2 * std::max(1, static_cast<int>(std::ceil((to - from) / (2 * kPanel))));
  const double h = (to - from) / panels;
  double sum = 0;
  for (int i = 0; i <= panels; ++i) {
    // The last point is `to` itself, as from + panels * h may round past it.
    const double theta = i == panels ? to : from + i * h;
    const double w = i == 0 || i == panels ? 1 : (i % 2 ? 4 : 2);
    sum += w * power(k, theta) * std::sin(theta);
  }
  return sum * h / 3;
}

float FeedTable::amplitude(float theta) const {
  // Without this NaN would come out as 0, because powerOf's comparison with the floor fails for
  // it.
  if (std::isnan(theta)) return theta;
  // The limit matters even at 180 degrees, since pi rounded to float is slightly larger than pi in
  // double.
  const double t = std::min(std::fabs(double{theta}), angle_.back());
  return static_cast<float>(std::sqrt(power(interval(t), t)));
}

float FeedTable::planeAmplitude(int plane, float theta) const {
  if (std::isnan(theta)) return theta;
  // Any plane but 1, and plane 1 of a one-plane table, reads the first levels. The result can
  // exceed 1: if the peak row holds 0 and -10 dB, its first plane stands 2.6 dB above the mean, an
  // amplitude of about 1.35.
  const std::vector<double>& l = level_[plane == 1 && planes_ == 2 ? 1 : 0];
  const double t = std::min(std::fabs(double{theta}), angle_.back());
  const std::size_t k = interval(t);
  const double s = (t - angle_[k]) / (angle_[k + 1] - angle_[k]);
  return static_cast<float>(std::sqrt(powerOf(l[k] + s * (l[k + 1] - l[k]))));
}

float FeedTable::spilloverDb(float thetaE) const {
  if (std::isnan(thetaE)) return thetaE;
  // Negative angles become 0 here rather than mirroring, and a zero angle encloses nothing, giving
  // minus infinity.
  const double t = std::clamp(double{thetaE}, 0.0, angle_.back());
  const std::size_t k = interval(t);
  // Whole intervals come from the running sums and only the last part is integrated. At 180
  // degrees this repeats the sum that made enclosed_.back(), so the ratio is exactly 1 and the
  // result 0 dB.
  const double inside = enclosed_[k] + powerBetween(k, angle_[k], t);
  return static_cast<float>(10 * std::log10(inside / enclosed_.back()));
}

}  // namespace ringfocus
