/*
 * Turns the sine of an elevation into a brightness, through one absorbing layer or by
 * interpolation in a table. The two factories fill different fields of the same class, and
 * brightness() tells them apart by whether rows_ is empty. A table given no rows therefore acts as
 * a layer of opacity 0, at 2.7 K throughout.
 */
#include "design/noise/sky.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ringfocus {

std::optional<double> zenithOpacity(double zenithK, double atmosphereK) {
  // Written as a negation so that NaN is refused too.
  if (!(zenithK >= kCosmicBackgroundK && zenithK < atmosphereK))
    return std::nullopt;
  return -std::log1p(-(zenithK - kCosmicBackgroundK) /
                     (atmosphereK - kCosmicBackgroundK));
}

Sky Sky::layer(double opacity, double atmosphereK) {
  Sky sky;
  sky.opacity_ = opacity;
  sky.atmosphereK_ = atmosphereK;
  return sky;
}

Sky Sky::tabulated(std::vector<SkyRow> rows) {
  Sky sky;
  sky.rows_ = std::move(rows);
  return sky;
}

double Sky::brightness(double sinElevation) const {
  if (rows_.empty()) {
    // The background seen through the layer, plus the layer's own emission.
    const double through = std::exp(-opacity_ / sinElevation);
    return atmosphereK_ * (1 - through) + kCosmicBackgroundK * through;
  }
  // A sine rounded to just above 1 would make asin return NaN.
  const double elevation =
      std::asin(std::min(sinElevation, 1.0)) * (180 / std::numbers::pi);
  // Finds the first row strictly above, so an elevation equal to a row's gives t = 0 and that
  // row's brightness.
  const auto above = std::upper_bound(
      rows_.begin(), rows_.end(), elevation,
      [](double el, const SkyRow& row) { return el < row.elevationDeg; });
  if (above == rows_.begin()) return rows_.front().brightnessK;
  if (above == rows_.end()) return rows_.back().brightnessK;
  const SkyRow& low = *(above - 1);
  const double t =
      (elevation - low.elevationDeg) / (above->elevationDeg - low.elevationDeg);
  return low.brightnessK + t * (above->brightnessK - low.brightnessK);
}

}  // namespace ringfocus
