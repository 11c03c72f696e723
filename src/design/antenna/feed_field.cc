#include "design/antenna/feed_field.h"

#include <cmath>

namespace ringfocus {

FeedField FeedField::of(Form form, double phaseCentre) {
  return FeedField(std::move(form), phaseCentre);
}

FeedField FeedField::cosHalfAngle(double exponent) {
  return of(CosHalfAngleField{exponent});
}

FeedField FeedField::cosHalfAngleDown(double angle, double levelDb) {
  // cos^n(angle / 2) = 10^(-level / 20).
  return cosHalfAngle(std::log(std::pow(10.0, -levelDb / 20.0)) /
                      std::log(std::cos(0.5 * angle)));
}

FeedField FeedField::ofPattern(const FeedPattern& pattern, float rimHalfAngle) {
  return of(PatternField{pattern.on(rimHalfAngle)});
}

FeedPlaneFields FeedField::at(double theta, double /*frequencyGHz*/) const {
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
          }},
      form_);
}

bool FeedField::realCoPolar() const {
  return std::visit(FeedForms{[](const CosHalfAngleField&) { return true; },
                              [](const PatternField&) { return true; }},
                    form_);
}

}  // namespace ringfocus
