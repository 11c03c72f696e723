#include "design/feed/corrugated_horn.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "design/numeric/gauss_legendre.h"
#include "design/numeric/precise_bessel.h"

namespace ringfocus {
namespace {

constexpr double kPi = std::numbers::pi;

// The aperture field times the Gauss weight and r, at the Gauss points of
// the aperture's radius (as fractions t of a), and the aperture's power.
struct ApertureRule {
  std::vector<double> t;
  std::vector<std::complex<double>> weighted;
  double power = 0;  // integral of |E|^2 over the aperture
};

ApertureRule apertureRule(const CorrugatedHorn& horn, double k) {
  const double a = horn.apertureRadius;
  const double flare = horn.flareHalfAngleDeg * (kPi / 180);
  // R0, the apex's distance behind the aperture; none for a flat front.
  const double r0 = flare > 0 ? a / std::tan(flare) : 0;
  const double rimPhase = flare > 0 ? k * (std::sqrt(r0 * r0 + a * a) - r0) : 0;
  // Enough points for the oscillation of J0(u t) up to u = k a and of the
  // phase front.
  const int order = 16 + static_cast<int>(std::ceil(0.6 * (k * a + rimPhase)));
  const QuadratureRule gauss = gaussLegendre(order);
  const std::vector<double>& nodes = gauss.nodes;
  const std::vector<double>& weights = gauss.weights;
  ApertureRule rule;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const double t = 0.5 * (nodes[i] + 1);
    const double w = 0.5 * weights[i];
    const double r = a * t;
    // The phase path k (sqrt(R0^2 + r^2) - R0), written without the
    // difference of two near numbers.
    const double path =
        flare > 0 ? r * r / (std::sqrt(r0 * r0 + r * r) + r0) : 0;
    const double amplitude = preciseBesselJ0(kBesselJ0FirstZero * t);
    rule.t.push_back(t);
    rule.weighted.push_back(amplitude * std::polar(1.0, -k * path) * t * w);
    rule.power += amplitude * amplitude * t * w;
  }
  rule.power *= 2 * kPi * a * a;
  return rule;
}

}  // namespace

std::optional<CorrugatedHorn> hornOfSlantLength(double apertureDiameter,
                                                double slantLength) {
  const double a = 0.5 * apertureDiameter;
  if (!(a > 0 && slantLength > a) || !std::isfinite(slantLength))
    return std::nullopt;
  return CorrugatedHorn{a, std::asin(a / slantLength) * (180 / kPi)};
}

FeedCuts hornPattern(const CorrugatedHorn& horn, double wavelength,
                     std::span<const double> thetaDeg) {
  const double k = 2 * kPi / wavelength;
  const double a = horn.apertureRadius;
  FeedCuts cuts;
  cuts.thetaDeg.assign(thetaDeg.begin(), thetaDeg.end());
  if (!(a > 0 && k > 0 && k * a <= kMostHornSize &&
        horn.flareHalfAngleDeg >= 0 && horn.flareHalfAngleDeg < 90)) {
    const std::complex<double> none(std::nan(""), std::nan(""));
    cuts.e = {std::vector(thetaDeg.size(), none),
              std::vector(thetaDeg.size(), none)};
    cuts.h = cuts.e;
    cuts.diagonal = cuts.e;
    return cuts;
  }
  const ApertureRule rule = apertureRule(horn, k);
  // |co|^2 = (k^2 / pi) ((1 + cos)/2)^2 |F|^2 / P for the aperture's
  // transform F = 2 pi a^2 sum E J0(k a sin t) t dt and power P.
  const double scale =
      k / std::sqrt(kPi) * 2 * kPi * a * a / std::sqrt(rule.power);
  cuts.e.co.reserve(thetaDeg.size());
  for (double deg : thetaDeg) {
    const double theta = deg * (kPi / 180);
    const double u = k * a * std::sin(theta);
    std::complex<double> sum = 0;
    for (std::size_t i = 0; i < rule.t.size(); ++i)
      sum += rule.weighted[i] * preciseBesselJ0(u * rule.t[i]);
    cuts.e.co.push_back(scale * 0.5 * (1 + std::cos(theta)) * sum);
  }
  cuts.e.cross.assign(thetaDeg.size(), 0.0);
  cuts.h = cuts.e;
  cuts.diagonal = cuts.e;
  return cuts;
}

}  // namespace ringfocus
