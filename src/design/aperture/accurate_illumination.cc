#include "design/aperture/accurate_illumination.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "design/numeric/gauss_legendre.h"
#include "design/units.h"

namespace ringfocus {
namespace {

// The rule: panels in u = sqrt(theta), at most kPanelWidth of the whole
// span wide, kOrder nodes each. In u the field integrand
// A sqrt(sin(u^2) rho rho') 2u is smooth at the axis, where in theta it
// starts as sqrt(theta). A measured pattern's amplitude has a kink at each
// row, so its panels also end at the rows' angles.
constexpr int kOrder = 10;
constexpr int kPanels = 8;

const QuadratureRule& rule() {
  static const QuadratureRule gauss = gaussLegendre(kOrder);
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
  const QuadratureRule& gauss = rule();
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
      // Nodes from the panel's end down to its start.
      for (int i = kOrder - 1; i >= 0; --i) {
        const double u = middle + 0.5 * panel * gauss.nodes[i];
        const double w = 0.5 * panel * gauss.weights[i] * 2.0 * u;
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
