/*
 * Both functions rest on one field expression: the first inverts it for the waist radius that
 * gives a level at an angle, the second samples it, so a beam from the first shows that level
 * again at the same wavelength.
 */
#include "design/feed/gaussian_beam.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace ringfocus {

constexpr double kPi = std::numbers::pi;

std::optional<GaussianBeam> gaussianBeamOfLevel(double levelDb, double angleDeg,
                                                double wavelength,
                                                double waistPosition) {
  const double theta = angleDeg * (kPi / 180);
  // Negated so that a NaN level, angle or wavelength, which fails every comparison, is refused
  // too.
  if (!(levelDb < 0 && theta > 0 && theta < kPi / 2 && wavelength > 0))
    return std::nullopt;
  // (1 + cos)/2 exp(-(k w0 sin / 2)^2) = 10^(level/20), solved for w0.
  const double rest =
      std::log(0.5 * (1 + std::cos(theta))) - levelDb * (std::log(10.0) / 20);
  // At 60 degrees the obliquity is 0.75, about -2.5 dB, so a level of -2 dB makes rest negative
  // and has no waist.
  if (!(rest > 0)) return std::nullopt;
  const double k = 2 * kPi / wavelength;
  return GaussianBeam{2 * std::sqrt(rest) / (k * std::sin(theta)),
                      waistPosition};
}

FeedCuts gaussianBeamPattern(const GaussianBeam& beam, double wavelength,
                             std::span<const double> thetaDeg) {
  const double k = 2 * kPi / wavelength;
  const double kw = k * beam.waistRadius;
  FeedCuts cuts;
  cuts.thetaDeg.assign(thetaDeg.begin(), thetaDeg.end());
  for (double deg : thetaDeg) {
    const double theta = deg * (kPi / 180);
    const double s = 0.5 * kw * std::sin(theta);
    const double amplitude =
        std::sqrt(2.0) * kw * 0.5 * (1 + std::cos(theta)) * std::exp(-s * s);
    cuts.e.co.push_back(
        std::polar(amplitude, k * beam.waistPosition * std::cos(theta)));
  }
  cuts.e.cross.assign(thetaDeg.size(), 0.0);
  cuts.h = cuts.e;
  cuts.diagonal = cuts.e;
  return cuts;
}

}  // namespace ringfocus
