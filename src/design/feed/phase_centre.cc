/*
 * Fits a power-weighted straight line to the co-polar phase against cos(theta). One pass from the
 * axis outward unwraps the phase and gathers the sums, and the slope, k z, gives the position. The
 * overload for cuts runs the fit on each plane, so one plane without an answer leaves the mean
 * without one.
 */
#include "design/feed/phase_centre.h"

#include <cmath>
#include <numbers>

namespace ringfocus {

std::optional<double> phaseCentre(std::span<const double> thetaDeg,
                                  std::span<const std::complex<double>> co,
                                  double wavelength, double maxThetaDeg) {
  constexpr double kPi = std::numbers::pi;
  const std::size_t n = thetaDeg.size();
  if (co.size() != n || !(wavelength > 0)) return std::nullopt;
  // Weighted sums for the straight-line fit of psi against x = cos(theta).
  double sw = 0, sx = 0, sp = 0, sxx = 0, sxp = 0;
  double psi = 0, lastArg = 0;
  int used = 0;
  for (std::size_t i = 0; i < n && thetaDeg[i] <= maxThetaDeg; ++i) {
    const double arg = std::arg(co[i]);
    // Takes the shorter way round: from 3.0 to -3.0 rad the step of -6.0 becomes +0.283, and psi
    // goes on to 3.283.
    if (i > 0)
      psi += std::remainder(arg - lastArg, 2 * kPi);
    else
      psi = arg;
    lastArg = arg;
    const double lo = thetaDeg[i > 0 ? i - 1 : i];
    const double hi = thetaDeg[i + 1 < n ? i + 1 : i];
    // Half the distance between the neighbours, cut off at maxThetaDeg, stands for dtheta; it
    // stays in degrees because a common factor cancels in the slope. On the axis the sine is 0, so
    // that sample starts the unwrapping but has no part in the fit.
    const double w = std::norm(co[i]) * std::sin(thetaDeg[i] * (kPi / 180)) *
                     0.5 * (std::min(hi, maxThetaDeg) - lo);
    if (!(w > 0)) continue;
    const double x = std::cos(thetaDeg[i] * (kPi / 180));
    sw += w;
    sx += w * x;
    sp += w * psi;
    sxx += w * x * x;
    sxp += w * x * psi;
    ++used;
  }
  const double spread = sxx - sx * sx / sw;
  if (used < 2 || !(spread > 0)) return std::nullopt;
  const double slope = (sxp - sx * sp / sw) / spread;  // k z
  return slope * wavelength / (2 * kPi);
}

std::optional<double> phaseCentre(const FeedCuts& cuts, double wavelength,
                                  double maxThetaDeg) {
  const auto e = phaseCentre(cuts.thetaDeg, cuts.e.co, wavelength, maxThetaDeg);
  const auto h = phaseCentre(cuts.thetaDeg, cuts.h.co, wavelength, maxThetaDeg);
  if (!e || !h) return std::nullopt;
  return 0.5 * (*e + *h);
}

}  // namespace ringfocus
