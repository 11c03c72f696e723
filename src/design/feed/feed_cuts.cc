/*
 * Walks out from the axis to the first sample at or below the asked level and interpolates between
 * it and the sample before.
 */
#include "design/feed/feed_cuts.h"

#include <cmath>

namespace ringfocus {

std::optional<double> levelAngleDeg(std::span<const double> thetaDeg,
                                    std::span<const std::complex<double>> co,
                                    double levelDb) {
  if (thetaDeg.size() != co.size() || co.empty() || std::norm(co[0]) == 0)
    return std::nullopt;
  const double peak = std::norm(co[0]);
  const auto db = [&](std::size_t i) {
    return 10 * std::log10(std::norm(co[i]) / peak);
  };
  double before = 0;
  for (std::size_t i = 1; i < co.size(); ++i) {
    const double now = db(i);
    // With -6 dB at 10 degrees and -18 at 20, a level of -12 gives t = 6 / 12, so 15 degrees.
    if (now <= levelDb) {
      // -inf at an exact null puts the angle at the sample itself.
      const double t =
          std::isfinite(now) ? (before - levelDb) / (before - now) : 1.0;
      return thetaDeg[i - 1] + t * (thetaDeg[i] - thetaDeg[i - 1]);
    }
    before = now;
  }
  return std::nullopt;
}

}  // namespace ringfocus
