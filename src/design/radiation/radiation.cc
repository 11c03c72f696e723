#include "design/radiation/radiation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "design/numeric/gauss_legendre.h"
#include "design/numeric/precise_bessel.h"
#include "design/units.h"
#include "workers/table_workers.h"

namespace ringfocus {
namespace {

// How much finer than the power budget's the currents are sampled along
// each curve: the budget needs the field near the axis, where the phase
// across the reflectors is nearly still; toward wide angles it turns by up
// to 2k per unit length.
constexpr double kMainRefinement = 3.0;
constexpr double kSubRefinement = 3.0;
constexpr double kHubRefinement = 2.0;

// J0 and J1 of u >= 0: the series of numeric/ below kHankelFrom, Hankel's
// asymptotic expansion (seven terms of P and Q) from there, where its error
// is below 1e-9 and it costs one sine and cosine for both orders.
constexpr double kHankelFrom = 25.0;

void besselJ0J1(double u, double& j0, double& j1) {
  if (u < kHankelFrom) {
    j0 = preciseBesselJ0(u);
    j1 = preciseBesselJ1(u);
    return;
  }
  // P ~ a0 - a2 + a4 - a6, Q ~ a1 - a3 + a5 - a7 with
  // a_k = prod_{i <= k} (mu - (2i - 1)^2) / (k! (8u)^k), mu = 4 nu^2.
  const double inv = 1.0 / (8.0 * u);
  double p[2] = {0, 0}, q[2] = {0, 0};
  for (int nu = 0; nu < 2; ++nu) {
    const double mu = 4.0 * nu * nu;
    double a = 1.0;
    for (int k = 0; k <= 7; ++k) {
      if (k > 0) a *= (mu - (2.0 * k - 1.0) * (2.0 * k - 1.0)) * inv / k;
      const double sign = (k / 2) % 2 == 0 ? 1.0 : -1.0;
      (k % 2 == 0 ? p[nu] : q[nu]) += sign * a;
    }
  }
  const double chi = u - 0.25 * kPiDouble;
  const double c = std::cos(chi), s = std::sin(chi);
  const double scale = std::sqrt(2.0 / (kPiDouble * u));
  j0 = scale * (p[0] * c - q[0] * s);
  j1 = scale * (p[1] * s + q[1] * c);
}

RingFarField operator+(const RingFarField& a, const RingFarField& b) {
  return {a.e + b.e, a.h + b.h};
}

// Evaluates fn(i) for i in [0, count) in fixed blocks on up to `threads`
// threads; each i writes only its own slot.
template <typename Fn>
void forEachIndex(std::int64_t count, int threads, Fn fn) {
  constexpr std::int64_t kBlock = 8;
  const std::int64_t blocks = (count + kBlock - 1) / kBlock;
  if (blocks == 0) return;
  runBlocks(
      std::max(1, std::min<int>(threads, static_cast<int>(blocks))), blocks,
      [&](std::int64_t block, std::size_t) {
        const std::int64_t last = std::min(count, (block + 1) * kBlock);
        for (std::int64_t i = block * kBlock; i < last; ++i) fn(i);
      },
      [](std::int64_t, std::size_t) {});
}

// The hub's rings: physical-optics currents J = 2 n x H on a conducting
// disc, or the Huygens pair J = n x H, M = -n x E of an absorber (n = +z,
// toward the incident field), whose field cancels the incident field behind
// it and sends almost nothing back.
void hubRings(const Antenna& antenna, const PoSampling& sampling, Hub hub,
              double height, int threads, WholeSphere& out) {
  if (hub == Hub::Open) return;
  const double radius = 0.5 * antenna.design.inputs.subDiameter;
  const QuadratureRule rule = gaussLegendre(kPanelOrder);
  const std::vector<double>& x = rule.nodes;
  const std::vector<double>& w = rule.weights;
  const int panels =
      static_cast<int>(std::ceil(kHubRefinement * sampling.holePanels));
  std::vector<MeridianSpot> spots;
  std::vector<double> weights;
  const double step = radius / panels;
  for (int p = 0; p < panels; ++p)
    for (int i = 0; i < kPanelOrder; ++i) {
      const double rho = (p + 0.5) * step + 0.5 * step * x[i];
      spots.push_back({rho, height});
      weights.push_back(rho * 0.5 * step * w[i]);
    }
  const std::vector<RingField> fields =
      incidentFields(antenna, sampling, spots, threads);
  const double factor = hub == Hub::Conducting ? 2.0 : 1.0;
  double absorbed = 0;
  for (std::size_t i = 0; i < spots.size(); ++i) {
    const RingField& f = fields[i];
    out.hubCurrents.push_back({spots[i].rho, height, weights[i],
                               -factor * f.hPhi, factor * f.hRho, 0.0});
    if (hub != Hub::Absorbing) continue;
    // M = -z^ x E = sin(phi) ePhi rho^ - cos(phi) eRho phi^; with phi' =
    // phi - 90 deg that is cos(phi') ePhi rho^ + sin(phi') eRho phi^.
    out.hubMagneticCurrents.push_back({spots[i].rho, height, weights[i],
                                       f.ePhi / kFreeSpaceImpedance,
                                       f.eRho / kFreeSpaceImpedance, 0.0});
    // The flux down through the disc, its harmonics integrated over phi.
    const Complex sZ = f.eRho * std::conj(f.hPhi) - f.ePhi * std::conj(f.hRho);
    absorbed -= weights[i] * 0.5 * kPiDouble * sZ.real();
  }
  out.absorbedInHub = absorbed;
}

}  // namespace

RingFarField ringsFarField(std::span<const CurrentRing> rings, double k,
                           double theta) {
  // As farFieldOfRings: with u = k rho sin(theta) the azimuthal integrals of
  // e^{ju cos} times 1, cos(phi), cos(2 phi) are 2 pi J0, 2 pi j J1 cos,
  // -2 pi J2 cos 2phi.
  const Complex j{0.0, 1.0};
  const double st = std::sin(theta);
  const double ct = std::cos(theta);
  Complex p = 0, q = 0, s = 0;
  for (const CurrentRing& ring : rings) {
    const double u = k * ring.rho * std::abs(st);
    double j0, j1;
    besselJ0J1(u, j0, j1);
    const double j2 = u > 1e-3 ? 2.0 * j1 / u - j0 : u * u / 8.0;
    const Complex phase = std::polar(ring.weight, k * ring.z * ct);
    p += phase * (0.5 * (ring.jRho - ring.jPhi)) * j0;
    q += phase * (0.5 * (ring.jRho + ring.jPhi)) * j2;
    s += phase * j * ring.jZ * j1;
  }
  const Complex scale =
      2.0 * kPiDouble *
      Complex(0.0, -k * kFreeSpaceImpedance / (4.0 * kPiDouble));
  return {scale * (ct * (p - q) - st * s), scale * (p + q)};
}

std::optional<Hub> hubNamed(std::string_view name) {
  for (Hub hub : {Hub::Conducting, Hub::Absorbing, Hub::Open})
    if (hubName(hub) == name) return hub;
  return std::nullopt;
}

std::string_view hubName(Hub hub) {
  switch (hub) {
    case Hub::Conducting:
      return "conducting";
    case Hub::Absorbing:
      return "absorbing";
    case Hub::Open:
      return "open";
  }
  return "";
}

RingFarField FieldParts::total() const { return feed + sub + main + hub; }

WholeSphere analyseWholeSphere(const Antenna& antenna, Hub hub, double density,
                               int threads) {
  const ExactDesign& g = antenna.design;
  const double wavelength = antenna.wavelength;
  WholeSphere out{};
  out.wavelength = wavelength;
  out.mainDiameter = g.inputs.mainDiameter;
  out.hub = hub;
  out.feed = antenna.feed;
  out.frequencyGHz = antenna.frequencyGHz;
  out.feedAmplitude = feedAmplitudeForOneWatt(antenna);
  out.feedHeight = g.feedHeight + antenna.feed.phaseCentre();
  out.hubHeight = mainReflectorAt(g, 0.5 * g.inputs.subDiameter).z;
  out.spillLimitDeg = 180.0 - g.innerEdgeAngle / kDegreeDouble;
  out.subEdgeFromFeedDeg = g.inputs.feedHalfAngle / kDegreeDouble;
  const MeridianPoint rim = mainReflectorAt(g, 0.5 * g.inputs.mainDiameter);
  out.mainRimFromFeedDeg =
      std::atan2(0.5 * g.inputs.mainDiameter, rim.z - g.feedHeight) /
      kDegreeDouble;
  const PoSampling base =
      poSamplingFor(wavelength, g.inputs.mainDiameter, g.inputs.subDiameter,
                    g.inputs.focalLength, density);
  PoSampling fine = base;
  fine.mainPanels =
      static_cast<int>(std::ceil(kMainRefinement * base.mainPanels));
  PoAnalysis po = analysePhysicalOptics(antenna, fine, threads);
  out.fractions = po.fractions;
  out.mainBeamGainDb = po.gainDb;
  out.mainCurrents = std::move(po.mainCurrents);
  out.subCurrents = subreflectorCurrents(
      antenna, static_cast<int>(std::ceil(kSubRefinement * base.subPanels)));
  hubRings(antenna, base, hub, out.hubHeight, threads, out);
  applySurfaceRms(out, antenna.surfaceRms);
  return out;
}

void applySurfaceRms(WholeSphere& s, double rms) {
  const double delta = 4.0 * kPiDouble * rms / s.wavelength;
  s.surfaceAmplitude = std::exp(-0.5 * delta * delta);
}

FieldParts fieldPartsToward(const WholeSphere& s, double theta) {
  const double k = 2.0 * kPiDouble / s.wavelength;
  FieldParts parts;
  if (s.feed) {
    const Complex phase =
        s.feedAmplitude * std::polar(1.0, k * s.feedHeight * std::cos(theta));
    // A pattern evaluates in single precision, whose nearest pi lies
    // beyond pi.
    const double largest = std::nextafter(static_cast<float>(kPiDouble), 0.0f);
    const FeedPlaneFields f =
        s.feed->at(std::min(theta, largest), s.frequencyGHz);
    parts.feed = {phase * f.e.co, phase * f.h.co};
  }
  parts.sub = ringsFarField(s.subCurrents, k, theta);
  parts.main = ringsFarField(s.mainCurrents, k, theta);
  if (theta < 0.5 * kPiDouble) {
    parts.main.e *= s.surfaceAmplitude;
    parts.main.h *= s.surfaceAmplitude;
  }
  parts.hub = ringsFarField(s.hubCurrents, k, theta);
  if (!s.hubMagneticCurrents.empty()) {
    // Duality: the magnetic rings' field is -r^ x (the field of the same
    // rings as electric currents), and the turn by 90 degrees swaps the
    // roles of the two harmonics.
    const RingFarField m = ringsFarField(s.hubMagneticCurrents, k, theta);
    parts.hub.e += m.h;
    parts.hub.h += m.e;
  }
  return parts;
}

PolarisedGain gainOf(const RingFarField& f, double phi) {
  const double c = std::cos(phi), s = std::sin(phi);
  const Complex co = c * c * f.e + s * s * f.h;
  const Complex cross = c * s * (f.e - f.h);
  const double scale = 4.0 * kPiDouble / (2.0 * kFreeSpaceImpedance);
  return {scale * (c * c * std::norm(f.e) + s * s * std::norm(f.h)),
          scale * std::norm(co), scale * std::norm(cross)};
}

double radiatedPower(const WholeSphere& s, int threads) {
  // Panels of kPanelOrder nodes, each at most lambda / (2 D) wide.
  const int panels = std::max(
      64, static_cast<int>(
              std::ceil(kPiDouble / (0.5 * s.wavelength / s.mainDiameter))));
  const QuadratureRule rule = gaussLegendre(kPanelOrder);
  const std::vector<double>& x = rule.nodes;
  const std::vector<double>& w = rule.weights;
  const double step = kPiDouble / panels;
  const std::int64_t count = static_cast<std::int64_t>(panels) * kPanelOrder;
  std::vector<double> terms(count);
  forEachIndex(count, threads, [&](std::int64_t i) {
    const std::int64_t p = i / kPanelOrder;
    const std::int64_t n = i % kPanelOrder;
    const double theta = (p + 0.5) * step + 0.5 * step * x[n];
    const RingFarField f = fieldPartsToward(s, theta).total();
    terms[i] =
        0.5 * step * w[n] * (std::norm(f.e) + std::norm(f.h)) * std::sin(theta);
  });
  double sum = 0;
  for (double t : terms) sum += t;
  return kPiDouble / (2.0 * kFreeSpaceImpedance) * sum;
}

bool inMainSpillover(const WholeSphere& s, const FieldParts& p, double thetaDeg,
                     double phi) {
  if (!(thetaDeg >= 90.0 && thetaDeg <= s.spillLimitDeg)) return false;
  // The subreflector's field dominates where it outweighs all the others
  // together and is not cancelled by them (the main reflector's shadow).
  const double sub = gainOf(p.sub, phi).total;
  return sub > gainOf(p.feed + p.main + p.hub, phi).total &&
         4.0 * gainOf(p.total(), phi).total >= sub;
}

std::vector<SphereCut> sphereCuts(const WholeSphere& s,
                                  std::span<const double> phiDeg,
                                  std::span<const double> thetaDeg,
                                  int threads) {
  // The field's two harmonics serve every plane, and a direction and its
  // mirror in the other half share them: each distinct |theta| once.
  std::vector<double> distinct;
  for (double t : thetaDeg) distinct.push_back(std::abs(t));
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  std::vector<FieldParts> parts(distinct.size());
  forEachIndex(static_cast<std::int64_t>(distinct.size()), threads,
               [&](std::int64_t i) {
                 parts[i] = fieldPartsToward(s, distinct[i] * kDegreeDouble);
               });
  auto dbi = [](double g) { return 10.0 * std::log10(std::max(g, 1e-300)); };
  std::vector<SphereCut> cuts;
  for (double plane : phiDeg) {
    SphereCut& cut = cuts.emplace_back();
    cut.phiDeg = plane;
    for (double t : thetaDeg) {
      const double at = std::abs(t);
      const FieldParts& p =
          parts[std::lower_bound(distinct.begin(), distinct.end(), at) -
                distinct.begin()];
      const double phi = (t < 0 ? plane + 180.0 : plane) * kDegreeDouble;
      const PolarisedGain g = gainOf(p.total(), phi);
      cut.thetaDeg.push_back(t);
      cut.coDbi.push_back(dbi(g.co));
      cut.crossDbi.push_back(dbi(g.cross));
      cut.totalDbi.push_back(dbi(g.total));
      cut.spillover.push_back(inMainSpillover(s, p, at, phi));
    }
  }
  return cuts;
}

SphereCut sphereCut(const WholeSphere& s, double phiDeg,
                    std::span<const double> thetaDeg, int threads) {
  const double planes[] = {phiDeg};
  return std::move(sphereCuts(s, planes, thetaDeg, threads).front());
}

PolarisedField polarisedField(const RingFarField& f, double phi) {
  const double c = std::cos(phi), s = std::sin(phi);
  const double scale = std::sqrt(4.0 * kPiDouble / (2.0 * kFreeSpaceImpedance));
  return {scale * (c * c * f.e + s * s * f.h), scale * (c * s * (f.e - f.h))};
}

std::vector<PolarisedField> polarisedCut(const WholeSphere& s, double phiDeg,
                                         std::span<const double> thetaDeg,
                                         int threads) {
  std::vector<PolarisedField> out(thetaDeg.size());
  forEachIndex(
      static_cast<std::int64_t>(thetaDeg.size()), threads, [&](std::int64_t i) {
        const double t = thetaDeg[i];
        const double phi = (t < 0 ? phiDeg + 180.0 : phiDeg) * kDegreeDouble;
        out[i] = polarisedField(
            fieldPartsToward(s, std::abs(t) * kDegreeDouble).total(), phi);
      });
  return out;
}

GainsDbi gainsTowards(const WholeSphere& s, std::span<const double> thetaDeg,
                      std::span<const double> phiDeg, int threads) {
  const std::size_t n = std::min(thetaDeg.size(), phiDeg.size());
  GainsDbi out{std::vector<double>(n), std::vector<double>(n),
               std::vector<double>(n)};
  auto dbi = [](double g) { return 10.0 * std::log10(std::max(g, 1e-300)); };
  forEachIndex(static_cast<std::int64_t>(n), threads, [&](std::int64_t i) {
    const PolarisedGain g =
        gainOf(fieldPartsToward(s, thetaDeg[i] * kDegreeDouble).total(),
               phiDeg[i] * kDegreeDouble);
    out.co[i] = dbi(g.co);
    out.cross[i] = dbi(g.cross);
    out.total[i] = dbi(g.total);
  });
  return out;
}

std::vector<double> cutAngles(const WholeSphere& s, bool bothHalves) {
  const double fine = s.wavelength / (4.0 * s.mainDiameter) / kDegreeDouble;
  const int nearSteps = static_cast<int>(std::ceil(48.0 / fine));
  const int farSteps = static_cast<int>(std::ceil((180.0 - 48.0) / 0.25));
  std::vector<double> half;
  for (int i = 0; i <= nearSteps; ++i) half.push_back(48.0 * i / nearSteps);
  for (int i = 1; i <= farSteps; ++i)
    half.push_back(48.0 + (180.0 - 48.0) * i / farSteps);
  if (!bothHalves) return half;
  std::vector<double> both;
  for (std::size_t i = half.size(); i-- > 1;) both.push_back(-half[i]);
  both.insert(both.end(), half.begin(), half.end());
  return both;
}

}  // namespace ringfocus
