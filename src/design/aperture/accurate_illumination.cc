#include "design/aperture/accurate_illumination.h"

#include <algorithm>
#include <cmath>
#include <complex>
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
// Cuts with more angles than this inside the rim are integrated on
// kFinePanels equal panels in u instead of a panel between each two.
constexpr std::size_t kMostKinks = 64;
constexpr int kFinePanels = 32;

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

// Visits the rule's nodes over 0 .. thetaE, panels ending at `kinks`
// (inside (0, thetaE)): visit(theta, weight, g) with g = sqrt(sin theta
// rho |rho'|), the factor the aperture field's integral takes.
template <class Visit>
void visitNodes(const ExactDesign& design, const std::vector<double>& kinks,
                Visit visit) {
  const QuadratureRule& gauss = rule();
  const double thetaE = design.inputs.feedHalfAngle;
  const double uEnd = std::sqrt(thetaE);
  std::vector<double> ends{0.0};
  for (double kink : kinks) ends.push_back(std::sqrt(kink));
  ends.push_back(uEnd);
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
        const ApertureRay ray = apertureRayOf(design, theta);
        visit(theta, w,
              std::sqrt(std::sin(theta) * ray.rho * std::abs(ray.slope)));
      }
    }
  }
}

// The integrals for an amplitude A(theta) whose kinks inside (0, thetaE)
// are `kinks`.
template <class Amplitude>
ApertureIntegrals integralsOf(const ExactDesign& design,
                              const std::vector<double>& kinks,
                              Amplitude amplitude) {
  ApertureIntegrals sum{0, 0};
  visitNodes(design, kinks, [&](double theta, double w, double g) {
    const double a = amplitude(theta);
    sum.field += w * a * g;
    sum.power += w * a * a * std::sin(theta);
  });
  return sum;
}

double taperDbOf(const ExactDesign& design, const ApertureIntegrals& i) {
  const double a = design.inputs.mainDiameter / 2.0;
  const double efficiency = 2.0 * i.field * i.field / (a * a * i.power);
  return 10.0 * std::log10(efficiency);
}

// The azimuthal mean of the feed's power density |E|^2 at theta.
double meanPower(const FeedField& feed, double theta, double frequencyGHz) {
  const FeedPlaneFields f = feed.at(theta, frequencyGHz);
  return 0.5 * (std::norm(f.e.co) + std::norm(f.e.cross) + std::norm(f.h.co) +
                std::norm(f.h.cross));
}

// The feed's power inside thetaE against all it radiates, in dB: 64
// Gauss panels over the sphere's meridian, split at thetaE.
double spilloverDbOf(const FeedField& feed, double thetaE,
                     double frequencyGHz) {
  auto integral = [&](double from, double to, int panels) {
    const QuadratureRule r = compositeGaussLegendre(8, panels, from, to);
    double sum = 0;
    for (std::size_t i = 0; i < r.nodes.size(); ++i)
      sum += r.weights[i] * meanPower(feed, r.nodes[i], frequencyGHz) *
             std::sin(r.nodes[i]);
    return sum;
  };
  const int inside =
      std::clamp(static_cast<int>(std::ceil(64.0 * thetaE / kPiDouble)), 1, 63);
  const double in = integral(0.0, thetaE, inside);
  const double out = integral(thetaE, kPiDouble, 64 - inside);
  return 10.0 * std::log10(in / (in + out));
}

// The loss of the aperture field's phase: on the axis of the far field the
// aperture adds its field, of the azimuthal mean co-polar amplitude
// c = (E co + H co) / 2 with the feed's phase about the design's feed point
// (its phase centre d in front of it adds k d cos theta), so
//   |int c g dtheta|^2 / (int |c| g dtheta)^2,
// 1 where the phase is the same over the whole aperture.
double phaseErrorDb(const ExactDesign& design, const FeedField& feed,
                    double frequencyGHz, double wavelength,
                    const std::vector<double>& kinks) {
  const double kd = 2.0 * kPiDouble / wavelength * feed.phaseCentre();
  std::complex<double> field = 0;
  double magnitude = 0;
  visitNodes(design, kinks, [&](double theta, double w, double g) {
    const FeedPlaneFields f = feed.at(theta, frequencyGHz);
    const std::complex<double> c =
        0.5 * (f.e.co + f.h.co) * std::polar(1.0, kd * std::cos(theta));
    field += w * g * c;
    magnitude += w * g * std::abs(c);
  });
  return 10.0 * std::log10(std::norm(field) / (magnitude * magnitude));
}

// The losses of a feed field: the spillover by its power density, the
// taper by the amplitude of its azimuthal mean power.
AccurateLosses generalLosses(const ExactDesign& design, const FeedField& feed,
                             double frequencyGHz, double wavelength,
                             const std::vector<double>& kinks) {
  AccurateLosses out{};
  out.spilloverDb =
      spilloverDbOf(feed, design.inputs.feedHalfAngle, frequencyGHz);
  out.taperDb =
      taperDbOf(design, integralsOf(design, kinks, [&](double theta) {
                  return std::sqrt(meanPower(feed, theta, frequencyGHz));
                }));
  if (!feed.realCoPolar() || feed.phaseCentre() != 0)
    out.phaseDb = phaseErrorDb(design, feed, frequencyGHz, wavelength, kinks);
  return out;
}

}  // namespace

ApertureIntegrals apertureIntegrals(const ExactDesign& design,
                                    const FeedPattern& feed) {
  return integralsOf(
      design, kinksOf(feed, design.inputs.feedHalfAngle), [&](double theta) {
        return static_cast<double>(feed.amplitude(static_cast<float>(theta)));
      });
}

AccurateLosses accurateFeedLosses(const ExactDesign& design,
                                  const FeedPattern& feed) {
  AccurateLosses out{};
  out.spilloverDb =
      feed.spilloverDb(static_cast<float>(design.inputs.feedHalfAngle));
  out.taperDb = taperDbOf(design, apertureIntegrals(design, feed));
  return out;
}

AccurateLosses accurateFeedLosses(const Antenna& antenna) {
  const ExactDesign& design = antenna.design;
  const FeedField& feed = antenna.feed;
  const double thetaE = design.inputs.feedHalfAngle;
  return std::visit(
      FeedForms{[&](const PatternField& f) {
                  return accurateFeedLosses(design, f.pattern);
                },
                [&](const CosHalfAngleField&) {
                  return generalLosses(design, feed, antenna.frequencyGHz,
                                       antenna.wavelength, {});
                },
                [&](const PlaneCutField& f) {
                  // Every cut's angles end panels: the amplitude is linear
                  // between them.
                  std::vector<double> kinks;
                  if (f.cuts) {
                    for (const PlaneCut& cut : *f.cuts)
                      for (double angle : cut.angles)
                        if (angle > 0 && angle < thetaE) kinks.push_back(angle);
                  }
                  std::sort(kinks.begin(), kinks.end());
                  kinks.erase(std::unique(kinks.begin(), kinks.end()),
                              kinks.end());
                  // Finely sampled cuts (a computed feed's) are integrated
                  // across their kinks on finer panels: between samples
                  // a tenth of a degree apart the linear field is within
                  // 1e-5 of its curve, and a panel for each would cost
                  // hundreds of rays.
                  if (kinks.size() > kMostKinks) {
                    kinks.clear();
                    const double uEnd = std::sqrt(thetaE);
                    for (int i = 1; i < kFinePanels; ++i) {
                      const double u = uEnd * i / kFinePanels;
                      kinks.push_back(u * u);
                    }
                  }
                  return generalLosses(design, feed, antenna.frequencyGHz,
                                       antenna.wavelength, kinks);
                }},
      feed.form());
}

}  // namespace ringfocus
