/*
 * Integrates samples on uneven radii and turns two such integrals into a taper loss in dB. Both
 * entry points clamp the count to what the spans hold; the integrator then walks the samples in
 * pairs of intervals, correcting each trapezoid with a constant from one shared helper.
 */
#include "design/aperture/taper_loss.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace ringfocus {
namespace {

std::int32_t usableCount(std::span<const float> x, std::span<const float> y,
                         std::int32_t n) {
  const std::size_t size = std::min(x.size(), y.size());
  // Tested before the cast below, where a negative n would wrap to a huge size.
  if (n <= 0) return 0;
  return static_cast<std::size_t>(n) > size ? static_cast<std::int32_t>(size)
                                            : n;
}

// One pair of intervals, samples i1 = i, i2 = i + 1, i3 = i + 2 (0-based).
struct PanelPair {
  float h2;  // second interval
  float h1Cubed;
  float h2Cubed;
  float T;  // two-panel trapezoid
  float C;  // constant of the trapezoid's h^3 error term
};

PanelPair panelPair(std::span<const float> x, std::span<const float> y,
                    std::size_t i) {
  PanelPair p;
  const float h1 = x[i + 1] - x[i];
  p.h2 = x[i + 2] - x[i + 1];
  const float h3 = x[i + 2] - x[i];
  p.T = ((y[i + 2] + y[i + 1]) * p.h2 + (y[i + 1] + y[i]) * h1) / 2.0f;
  const float S = (y[i + 2] + y[i]) * h3 / 2.0f;
  p.h1Cubed = h1 * h1 * h1;
  p.h2Cubed = p.h2 * p.h2 * p.h2;
  // The divisor equals -3 h1 h2 h3, so the three abscissae must differ. For x = 0, 1, 3 and y = 0,
  // 1, 9: T = 10.5, S = 13.5, C = -3 / -18 = 1/6, and the pair gives 10.5 - 9/6 = 9.
  p.C = (p.T - S) / (p.h1Cubed + p.h2Cubed - h3 * h3 * h3);
  return p;
}

}  // namespace

float integrateUneven(std::span<const float> x, std::span<const float> y,
                      std::int32_t n) {
  n = usableCount(x, y, n);
  float result = 0.0f;
  const std::int32_t np = (n - 1) / 2;
  if (np < 1) {
    if (n >= 2) result = (x[1] - x[0]) * (y[1] + y[0]) / 2.0f;
    return result;
  }
  for (std::int32_t k = 1; k <= np; ++k) {
    const PanelPair p = panelPair(x, y, static_cast<std::size_t>(2 * k - 2));
    result = result + (p.T - (p.h1Cubed + p.h2Cubed) * p.C);
  }
  if (n > 2 * np + 1) {
    // Even count: the last interval, with the constant of the last three
    // samples.
    const std::size_t last = static_cast<std::size_t>(n) - 1;
    // Overlaps the last full pair by one interval, so only its second interval is added: for n =
    // 4, samples 2 to 3.
    const PanelPair p = panelPair(x, y, last - 2);
    result =
        result + ((x[last] - x[last - 1]) * (y[last] + y[last - 1]) / 2.0f -
                  p.C * p.h2Cubed);
  }
  return result;
}

float taperLossDb(std::span<const float> x, std::span<const float> y,
                  std::int32_t n) {
  n = usableCount(x, y, n);
  std::vector<float> w(static_cast<std::size_t>(n));
  float xmax = 0.0f;
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (x[i] > xmax) xmax = x[i];
    w[i] = std::fabs(y[i]) * x[i];
  }
  float p1 = integrateUneven(x, w, n);
  p1 = p1 * p1 * 2.0f;
  // Overwrites the amplitude weights, so p1 must be integrated before this.
  for (std::size_t i = 0; i < w.size(); ++i) w[i] = y[i] * y[i] * x[i];
  float p2 = integrateUneven(x, w, n);
  // For uniform amplitude 1, p1 = 2 (a^2/2)^2 and p2 = a^2 a^2/2 are equal, giving 0 dB.
  p2 = xmax * xmax * p2;
  return 10.0f * std::log10(std::fabs(p1 / p2));
}

}  // namespace ringfocus
