#include "study/feed_adapter.h"

#include <algorithm>
#include <cmath>

#include "design/aperture/feed_model.h"
#include "design/aperture/illumination.h"

namespace ringfocus::study {
namespace {

constexpr double kDegreeD = 3.14159265358979323846 / 180.0;
constexpr int kPanels = 32;  // Simpson panels per table interval, even

double powerOfDb(double db) { return std::pow(10.0, db / 10.0); }

// The amplitude of `feed` on the aperture grid times the ray-tube factor,
// normalised to a largest value of 1, as illuminate() forms it.
template <typename Feed>
void illuminateWith(const DesignState& state, Feed feed,
                    ApertureTable& amplitude) {
  float amax = 0.0f;
  for (int i = 0; i < kApertureSamples; ++i) {
    const float g = state.spreadFactor[i];
    const float a = g == 0.0f ? 0.0f : feed(state.apertureFeedAngle[i]) * g;
    amplitude[i] = a;
    if (a > amax) amax = a;
  }
  for (float& a : amplitude) a = a / amax;
}

}  // namespace

StudyFeed::StudyFeed(const FeedSpec& spec) : spec_(spec) {
  if (spec.form != FeedForm::kPattern) return;
  const FeedTable& t = spec.table;
  peakDb_ = *std::max_element(t.levelDb.begin(), t.levelDb.end());
  angle_.resize(t.angleDeg.size());
  cumulated_.assign(t.angleDeg.size(), 0.0);
  for (std::size_t i = 0; i < t.angleDeg.size(); ++i) {
    angle_[i] = t.angleDeg[i] * kDegreeD;
  }
  // Power sin(theta) integrated by Simpson's rule inside each interval, on
  // the level interpolated linearly in dB.
  for (std::size_t i = 1; i < angle_.size(); ++i) {
    const double a = angle_[i - 1], h = (angle_[i] - a) / kPanels;
    double sum = 0;
    for (int k = 0; k <= kPanels; ++k) {
      const double theta = a + k * h;
      const double u = static_cast<double>(k) / kPanels;
      const double db = t.levelDb[i - 1] * (1 - u) + t.levelDb[i] * u - peakDb_;
      const double w = k == 0 || k == kPanels ? 1 : (k % 2 ? 4 : 2);
      sum += w * powerOfDb(db) * std::sin(theta);
    }
    cumulated_[i] = cumulated_[i - 1] + sum * h / 3;
  }
}

bool StudyFeed::dialogExpressible() const {
  return spec_.form == FeedForm::kBeamwidth ||
         spec_.form == FeedForm::kEdgeTaper;
}

double StudyFeed::powerInside(double theta) const {
  if (std::isnan(theta)) return theta;
  if (theta <= 0) return 0;
  if (theta >= angle_.back()) return cumulated_.back();
  const auto upper = std::upper_bound(angle_.begin(), angle_.end(), theta);
  const std::size_t i = static_cast<std::size_t>(upper - angle_.begin());
  const FeedTable& t = spec_.table;
  const double a = angle_[i - 1], span = angle_[i] - a;
  const double h = (theta - a) / kPanels;
  double sum = 0;
  for (int k = 0; k <= kPanels; ++k) {
    const double x = a + k * h;
    const double u = (x - a) / span;
    const double db = t.levelDb[i - 1] * (1 - u) + t.levelDb[i] * u - peakDb_;
    const double w = k == 0 || k == kPanels ? 1 : (k % 2 ? 4 : 2);
    sum += w * powerOfDb(db) * std::sin(x);
  }
  return cumulated_[i - 1] + sum * h / 3;
}

float StudyFeed::levelDb(float theta) const {
  switch (spec_.form) {
    case FeedForm::kCosQ:
    case FeedForm::kPattern:
      return 20.0f * std::log10(amplitude(theta));
    case FeedForm::kBeamwidth:
    case FeedForm::kEdgeTaper:
      break;
  }
  return 0;  // the cos^n forms depend on the design: see losses()
}

float StudyFeed::amplitude(float theta) const {
  if (spec_.form == FeedForm::kCosQ) {
    const float c = std::cos(theta);
    return c > 0 ? std::pow(c, spec_.cosQ) : 0.0f;
  }
  const double t = std::fabs(static_cast<double>(theta));
  if (t > angle_.back()) return 0.0f;
  const auto upper = std::upper_bound(angle_.begin(), angle_.end(), t);
  if (upper == angle_.end()) {
    return static_cast<float>(
        std::sqrt(powerOfDb(spec_.table.levelDb.back() - peakDb_)));
  }
  const std::size_t i = static_cast<std::size_t>(upper - angle_.begin());
  const double u = (t - angle_[i - 1]) / (angle_[i] - angle_[i - 1]);
  const FeedTable& tab = spec_.table;
  const double db = tab.levelDb[i - 1] * (1 - u) + tab.levelDb[i] * u;
  return static_cast<float>(std::sqrt(powerOfDb(db - peakDb_)));
}

FeedLosses StudyFeed::losses(const DesignState& state,
                             ApertureTable& amplitude) const {
  FeedLosses out;
  const float thetaE = state.feedHalfAngle;
  if (dialogExpressible()) {
    // The dialog's feed: for an edge taper, the full subtended angle as the
    // beamwidth and the taper as the level.
    out.beamwidth = spec_.form == FeedForm::kBeamwidth
                        ? spec_.beamwidth
                        : 2.0f * state.feedHalfAngle / kDegree;
    out.level =
        spec_.form == FeedForm::kBeamwidth ? spec_.level : spec_.edgeTaper;
    const float n = PATEXP(out.beamwidth, out.level, 1);
    out.spilloverDb = spilloverLoss(n, thetaE);
    illuminate(state, n, amplitude);
    out.taperDb = apertureTaperLoss(state, amplitude);
    out.edgeTaperDb = 20.0f * n * std::log10(std::cos(thetaE / 2.0f));
    return out;
  }
  illuminateWith(
      state, [this](float theta) { return this->amplitude(theta); }, amplitude);
  out.taperDb = apertureTaperLoss(state, amplitude);
  out.edgeTaperDb = 20.0f * std::log10(this->amplitude(thetaE));
  if (spec_.form == FeedForm::kCosQ) {
    // Power cos^2q(theta) sin(theta) up to 90 degrees: the fraction inside
    // the cone is 1 - cos^(2q+1)(thetaE).
    const double c = std::cos(static_cast<double>(thetaE));
    const double inside =
        c > 0 ? 1.0 - std::pow(c, 2.0 * spec_.cosQ + 1.0) : 1.0;
    out.spilloverDb = static_cast<float>(10.0 * std::log10(inside));
  } else {
    const double inside = powerInside(static_cast<double>(thetaE));
    out.spilloverDb =
        static_cast<float>(10.0 * std::log10(inside / cumulated_.back()));
  }
  return out;
}

}  // namespace ringfocus::study
