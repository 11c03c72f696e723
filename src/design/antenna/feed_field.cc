/*
 * Holds a feed in one of several forms and evaluates it by visiting the form held. The factories
 * all end in of(), whose private constructor settles once whether the field is real and co-polar.
 * Sampled cuts take two steps: at() chooses one cut by frequency, then interpolates within it by
 * angle.
 */
#include "design/antenna/feed_field.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ringfocus {

FeedField FeedField::of(Form form, double phaseCentre) {
  return FeedField(std::move(form), phaseCentre);
}

FeedField FeedField::cosHalfAngle(double exponent) {
  return of(CosHalfAngleField{exponent});
}

// The angle must lie strictly between 0 and pi, where the cosine's logarithm is finite and not
// zero. For 10 dB at 30 degrees the exponent is ln(0.3162) / ln(0.9659), about 33.2.
FeedField FeedField::cosHalfAngleDown(double angle, double levelDb) {
  // cos^n(angle / 2) = 10^(-level / 20).
  return cosHalfAngle(std::log(std::pow(10.0, -levelDb / 20.0)) /
                      std::log(std::cos(0.5 * angle)));
}

FeedField FeedField::ofPattern(const FeedPattern& pattern, float rimHalfAngle) {
  return of(PatternField{pattern.on(rimHalfAngle)});
}

FeedField FeedField::ofCuts(std::vector<PlaneCut> cuts, double phaseCentre) {
  // Copies of the feed share this one read-only table.
  return of(PlaneCutField{std::make_shared<const std::vector<PlaneCut>>(
                std::move(cuts))},
            phaseCentre);
}

FeedField FeedField::ofFeedCuts(const FeedCuts& cuts, double frequencyGHz,
                                double phaseCentre) {
  PlaneCut cut;
  cut.frequencyGHz = frequencyGHz;
  const std::size_t n = cuts.thetaDeg.size();
  // A column shorter than the angles reads as zero past its end, so an empty cross-polar column
  // means no such field.
  auto at = [](const std::vector<std::complex<double>>& v, std::size_t i) {
    return i < v.size() ? v[i] : std::complex<double>{};
  };
  for (std::size_t i = 0; i < n; ++i) {
    cut.angles.push_back(cuts.thetaDeg[i] * (std::numbers::pi / 180.0));
    cut.fields.push_back({{at(cuts.e.co, i), at(cuts.e.cross, i)},
                          {at(cuts.h.co, i), at(cuts.h.cross, i)}});
  }
  return ofCuts({std::move(cut)}, phaseCentre);
}

namespace {

// The list must not be empty; at() checks that first.
const PlaneCut& nearestCut(const std::vector<PlaneCut>& cuts, double ghz) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < cuts.size(); ++i) {
    if (std::abs(cuts[i].frequencyGHz - ghz) <
        std::abs(cuts[best].frequencyGHz - ghz))
      best = i;
  }
  return cuts[best];
}

CoCross mix(const CoCross& a, const CoCross& b, double t) {
  return {a.co + t * (b.co - a.co), a.cross + t * (b.cross - a.cross)};
}

FeedPlaneFields cutAt(const PlaneCut& cut, double theta) {
  const std::vector<double>& x = cut.angles;
  if (x.size() < 2 || cut.fields.size() != x.size()) return {};
  // The negated comparison turns a NaN angle away too.
  if (!(theta >= x.front()) || theta > x.back()) return {};
  // At the last angle upper_bound returns the end, and the clamp keeps the final interval with t =
  // 1. For angles 0, 0.2 and 0.4, theta = 0.1 gives hi = 1 and t = 0.5.
  const std::size_t hi = std::min<std::size_t>(
      x.size() - 1,
      std::max<std::size_t>(
          1, std::upper_bound(x.begin(), x.end(), theta) - x.begin()));
  const std::size_t lo = hi - 1;
  const double t = (theta - x[lo]) / (x[hi] - x[lo]);
  return {mix(cut.fields[lo].e, cut.fields[hi].e, t),
          mix(cut.fields[lo].h, cut.fields[hi].h, t)};
}

// The comparison is exact: a tiny imaginary or cross-polar part makes the answer false. No cuts
// count as true, since at() then gives zeros.
bool realCoPolarCuts(const std::shared_ptr<const std::vector<PlaneCut>>& cuts) {
  if (!cuts) return true;
  for (const PlaneCut& cut : *cuts) {
    for (const FeedPlaneFields& f : cut.fields) {
      if (f.e.co.imag() != 0 || f.h.co.imag() != 0 || f.e.cross != 0.0 ||
          f.h.cross != 0.0)
        return false;
    }
  }
  return true;
}

}  // namespace

FeedPlaneFields FeedField::at(double theta, double frequencyGHz) const {
  return std::visit(
      FeedForms{
          [&](const CosHalfAngleField& f) {
            const double a = std::pow(std::cos(0.5 * theta), f.exponent);
            return FeedPlaneFields{{a, 0.0}, {a, 0.0}};
          },
          [&](const PatternField& f) {
            const float t = static_cast<float>(theta);
            return FeedPlaneFields{
                {static_cast<double>(f.pattern.planeAmplitude(0, t)), 0.0},
                {static_cast<double>(f.pattern.planeAmplitude(1, t)), 0.0}};
          },
          [&](const PlaneCutField& f) {
            if (!f.cuts || f.cuts->empty()) return FeedPlaneFields{};
            return cutAt(nearestCut(*f.cuts, frequencyGHz), theta);
          }},
      form_);
}

FeedField::FeedField(Form form, double phaseCentre)
    : form_(std::move(form)), phaseCentre_(phaseCentre) {
  // The member is visited because the parameter has been moved from.
  realCoPolar_ = std::visit(
      FeedForms{[](const CosHalfAngleField&) { return true; },
                [](const PatternField&) { return true; },
                [](const PlaneCutField& f) { return realCoPolarCuts(f.cuts); }},
      form_);
}

}  // namespace ringfocus
