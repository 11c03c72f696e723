#include "design/aperture/accurate_illumination.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>
#include <vector>

#include "design/units.h"

namespace ringfocus {
namespace {

// Gauss-Legendre nodes and weights on [-1, 1], by Newton's method on the
// Legendre polynomial from the Chebyshev-like first guesses.
template <int N>
struct GaussLegendre {
  std::array<double, N> node{};
  std::array<double, N> weight{};

  GaussLegendre() {
    for (int i = 0; i < N; ++i) {
      double x = std::cos(kPiDouble * (i + 0.75) / (N + 0.5));
      double derivative = 1;
      for (int iteration = 0; iteration < 100; ++iteration) {
        double p0 = 1;
        double p1 = x;
        for (int k = 2; k <= N; ++k) {
          const double p2 = ((2.0 * k - 1.0) * x * p1 - (k - 1.0) * p0) / k;
          p0 = p1;
          p1 = p2;
        }
        derivative = N * (x * p1 - p0) / (x * x - 1.0);
        const double step = p1 / derivative;
        x -= step;
        if (std::abs(step) < 1e-16) break;
      }
      node[i] = x;
      weight[i] = 2.0 / ((1.0 - x * x) * derivative * derivative);
    }
  }
};

// The rule: panels in u = sqrt(theta), at most kPanelWidth of the whole
// span wide, kOrder nodes each. In u the field integrand
// A sqrt(sin(u^2) rho rho') 2u is smooth at the axis, where in theta it
// starts as sqrt(theta). A measured pattern's amplitude has a kink at each
// row, so its panels also end at the rows' angles.
constexpr int kOrder = 10;
constexpr int kPanels = 8;

const GaussLegendre<kOrder>& rule() {
  static const GaussLegendre<kOrder> gauss;
  return gauss;
}

// The feed angles where the amplitude is not smooth, inside (0, thetaE).
std::vector<double> kinksOf(const FeedPattern& feed, double thetaE) {
  std::vector<double> kinks;
  feed.visit([&](const auto& form) {
    if constexpr (std::is_same_v<std::decay_t<decltype(form)>, TabulatedFeed>) {
      for (double angle : form.table->angles()) {
        if (angle > 0 && angle < thetaE) kinks.push_back(angle);
      }
    }
  });
  return kinks;
}

}  // namespace

ApertureIntegrals apertureIntegrals(const ExactDesign& design,
                                    const FeedPattern& feed) {
  const GaussLegendre<kOrder>& gauss = rule();
  const double thetaE = design.inputs.feedHalfAngle;
  const double uEnd = std::sqrt(thetaE);
  std::vector<double> ends{0.0};
  for (double kink : kinksOf(feed, thetaE)) ends.push_back(std::sqrt(kink));
  ends.push_back(uEnd);
  ApertureIntegrals sum{0, 0};
  for (std::size_t e = 0; e + 1 < ends.size(); ++e) {
    const double span = ends[e + 1] - ends[e];
    const int panels =
        std::max(1, static_cast<int>(std::ceil(span / uEnd * kPanels - 1e-9)));
    const double panel = span / panels;
    for (int p = 0; p < panels; ++p) {
      const double middle = ends[e] + (p + 0.5) * panel;
      for (int i = 0; i < kOrder; ++i) {
        const double u = middle + 0.5 * panel * gauss.node[i];
        const double w = 0.5 * panel * gauss.weight[i] * 2.0 * u;
        const double theta = u * u;
        const double a = feed.amplitude(static_cast<float>(theta));
        const ApertureRay ray = apertureRayOf(design, theta);
        const double s = std::sin(theta);
        sum.field += w * a * std::sqrt(s * ray.rho * std::abs(ray.slope));
        sum.power += w * a * a * s;
      }
    }
  }
  return sum;
}

AccurateLosses accurateFeedLosses(const ExactDesign& design,
                                  const FeedPattern& feed) {
  AccurateLosses out{};
  out.spilloverDb =
      feed.spilloverDb(static_cast<float>(design.inputs.feedHalfAngle));
  const ApertureIntegrals integrals = apertureIntegrals(design, feed);
  const double a = design.inputs.mainDiameter / 2.0;
  const double efficiency =
      2.0 * integrals.field * integrals.field / (a * a * integrals.power);
  out.taperDb = 10.0 * std::log10(efficiency);
  return out;
}

}  // namespace ringfocus
