#include "design/physical_optics/physical_optics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "design/numeric/gauss_legendre.h"
#include "design/numeric/precise_bessel.h"
#include "design/pattern/pattern_rows.h"
#include "design/units.h"
#include "workers/table_workers.h"

namespace ringfocus {
namespace {

const Complex kJ{0.0, 1.0};

// One quadrature node of a curve: its point, the unit normal in the
// meridian (the direction flux is counted in) and rho dl times the weight.
struct CurveNode {
  double rho;
  double z;
  double normalRho;
  double normalZ;
  double weight;
  double parameter;  // the curve's own parameter at the node
};

// Composite Gauss-Legendre nodes of [a, b] in `panels` panels.
template <typename Node>
void panelNodes(double a, double b, int panels, Node node) {
  const QuadratureRule rule = compositeGaussLegendre(kPanelOrder, panels, a, b);
  for (std::size_t i = 0; i < rule.nodes.size(); ++i)
    node(rule.nodes[i], rule.weights[i]);
}

// The feed's field and its normalisation to one watt radiated.
// The feed's field is the sum of two linearly polarised parts, each of the
// form E_E cos(phi) theta^ - E_H sin(phi) phi^ in a frame of its own: the
// co-polar part (E_E, E_H) = (e.co, h.co) in the antenna's, and the part a
// cross-polar field adds, (h.cross, e.cross), in the frame turned a quarter
// about the axis (its phi' = phi - 90 degrees).
enum class Part { kCoPolar, kCrossPolar };

struct Source {
  const FeedField* feed;
  Part part;
  double frequencyGHz;
  double amplitude;  // C in E = C e^{-jkr}/r [...]
  double k;
  double height;  // z of the phase centre
};

// The part's E- and H-plane fields at theta.
std::pair<Complex, Complex> planesOf(const Source& s, double theta) {
  const FeedPlaneFields f = s.feed->at(theta, s.frequencyGHz);
  if (s.part == Part::kCoPolar) return {f.e.co, f.h.co};
  return {f.h.cross, f.e.cross};
}

double feedPowerIntegral(const FeedField& feed, double frequencyGHz) {
  // (pi / 2 eta) int (|E_E|^2 + |E_H|^2) sin(theta) dtheta, on 64 panels,
  // the cross-polar parts included: all the feed radiates.
  double sum = 0;
  panelNodes(0.0, kPiDouble, 64, [&](double t, double w) {
    const FeedPlaneFields f = feed.at(t, frequencyGHz);
    sum += w *
           (std::norm(f.e.co) + std::norm(f.e.cross) + std::norm(f.h.co) +
            std::norm(f.h.cross)) *
           std::sin(t);
  });
  return kPiDouble / (2.0 * kFreeSpaceImpedance) * sum;
}

// The share of the feed's power inside the cone of half-angle `rim` about
// its axis: the same integral on 64 panels each side of the rim, so a
// pattern's kinks at the rim do not enter either part.
double feedShareWithin(const FeedField& feed, double frequencyGHz, double rim) {
  auto power = [&](double a, double b) {
    double sum = 0;
    panelNodes(a, b, 64, [&](double t, double w) {
      const FeedPlaneFields f = feed.at(t, frequencyGHz);
      sum += w *
             (std::norm(f.e.co) + std::norm(f.e.cross) + std::norm(f.h.co) +
              std::norm(f.h.cross)) *
             std::sin(t);
    });
    return sum;
  };
  const double inside = power(0.0, rim);
  return inside / (inside + power(rim, kPiDouble));
}

// The feed's field at (rho, z) as azimuthal harmonics.
RingField feedFieldAt(const Source& f, double rho, double z) {
  const double dz = z - f.height;
  const double r = std::hypot(rho, dz);
  const double theta = std::atan2(rho, dz);
  const Complex psi = f.amplitude * std::polar(1.0 / r, -f.k * r);
  const auto [eE, eH] = planesOf(f, theta);
  const double ct = std::cos(theta);
  const double st = std::sin(theta);
  RingField out;
  out.eRho = psi * (eE * ct);
  out.eZ = psi * (-eE * st);
  out.ePhi = psi * (-eH);
  out.hRho = psi * (eH * ct / kFreeSpaceImpedance);
  out.hZ = psi * (-eH * st / kFreeSpaceImpedance);
  out.hPhi = psi * (eE / kFreeSpaceImpedance);
  return out;
}

RingField operator+(const RingField& a, const RingField& b) {
  return {a.eRho + b.eRho, a.ePhi + b.ePhi, a.eZ + b.eZ,
          a.hRho + b.hRho, a.hPhi + b.hPhi, a.hZ + b.hZ};
}

// Power through a surface of revolution, its harmonics integrated over phi:
// pi/2 Re[(ePhi hZ* - eZ hPhi*) n_rho + (eRho hPhi* - ePhi hRho*) n_z].
double fluxDensity(const RingField& f, double nRho, double nZ) {
  const Complex sRho = f.ePhi * std::conj(f.hZ) - f.eZ * std::conj(f.hPhi);
  const Complex sZ = f.eRho * std::conj(f.hPhi) - f.ePhi * std::conj(f.hRho);
  return 0.5 * kPiDouble * (sRho.real() * nRho + sZ.real() * nZ);
}

// Evaluates fn(i) for i in [0, count) on up to `threads` threads in fixed
// blocks; each i writes only its own result, so the order of completion
// never shows. `poll` runs on the calling thread after each block.
template <typename Fn>
void forEachNode(std::int64_t count, int threads, const PoPoll& poll, Fn fn) {
  constexpr std::int64_t kBlock = kPollNodes;
  const std::int64_t blocks = (count + kBlock - 1) / kBlock;
  runBlocks(
      std::max(1, std::min<int>(threads, static_cast<int>(blocks))), blocks,
      [&](std::int64_t block, std::size_t) {
        const std::int64_t last = std::min(count, (block + 1) * kBlock);
        for (std::int64_t i = block * kBlock; i < last; ++i) fn(i);
      },
      [&](std::int64_t, std::size_t) {
        if (poll) poll();
      });
}

// Points around a ring of bandwidth k rho' in alpha: the trapezoidal rule
// converges geometrically once past the bandwidth.
int azimuthPointsFor(double band, double density) {
  return static_cast<int>(std::ceil(density * (1.25 * band + 24.0)));
}

int panelsFor(double length, double wavelength, double pointsPerWavelength,
              double density) {
  const double points = pointsPerWavelength * density * length / wavelength;
  return std::max(3, static_cast<int>(std::ceil(points / kPanelOrder)));
}

}  // namespace

namespace {

// Rings with their azimuthal rules: ring i uses the half-range nodes
// begin[i] .. begin[i+1]-1 of the shared tables (cos, sin, weight over
// 4 pi).
struct PreparedRings {
  std::span<const CurrentRing> rings;
  std::vector<std::size_t> begin;
  std::vector<double> cosines, sines, weights;
};

// The trapezoidal rule of `points` (even) points around a ring, folded onto
// [0, pi]: every coefficient is even in the ring angle alpha, so the inner
// points count twice.
void appendRule(PreparedRings& p, int points) {
  const int half = std::max(1, points / 2);
  const double step = kPiDouble / half;
  for (int j = 0; j <= half; ++j) {
    p.cosines.push_back(std::cos(j * step));
    p.sines.push_back(std::sin(j * step));
    p.weights.push_back((j == 0 || j == half ? 1.0 : 2.0) * step /
                        (4.0 * kPiDouble));
  }
}

template <typename PointsOf>
PreparedRings prepareRings(std::span<const CurrentRing> rings,
                           PointsOf pointsOf) {
  PreparedRings p;
  p.rings = rings;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    p.begin.push_back(p.cosines.size());
    appendRule(p, pointsOf(i));
  }
  p.begin.push_back(p.cosines.size());
  return p;
}

RingField radiatePrepared(const PreparedRings& prepared, double k, double rho,
                          double z) {
  const double keta = k * kFreeSpaceImpedance;
  // The output components per unit jRho, jPhi, jZ: E_x, E_z, H_y at phi = 0
  // and E_y, H_x, H_z at phi = 90 deg, in the observer's own frame.
  enum { kEx, kEz, kHy, kEy2, kHx2, kHz2, kOutputs };
  Complex total[kOutputs] = {};
  for (std::size_t n = 0; n < prepared.rings.size(); ++n) {
    const CurrentRing& ring = prepared.rings[n];
    // Real and imaginary parts of the 3 x kOutputs coefficients.
    double re[kOutputs][3] = {}, im[kOutputs][3] = {};
    const double dz = z - ring.z;
    const double fixed = rho * rho + ring.rho * ring.rho + dz * dz;
    for (std::size_t j = prepared.begin[n]; j < prepared.begin[n + 1]; ++j) {
      const double c = prepared.cosines[j];
      const double s = prepared.sines[j];
      const double rx = rho - ring.rho * c;
      const double ry = -ring.rho * s;
      const double r = std::sqrt(fixed - 2.0 * rho * ring.rho * c);
      const double ux = rx / r, uy = ry / r, uz = dz / r;
      const double kr = k * r;
      const double inv = 1.0 / kr;
      const double inv2 = inv * inv;
      // G = e^{-jkR} / (4 pi R) with the step; a = -jk eta G.
      const double g = prepared.weights[j] / r;
      const double gRe = g * std::cos(kr);
      const double gIm = -g * std::sin(kr);
      const double aRe = keta * gIm, aIm = -keta * gRe;
      // g1 = a f1, f1 = (1 - 1/kR^2) - j/kR; g2 = a f2, f2 = (-1 + 3/kR^2)
      // + 3j/kR; gh = jk G (1 - j/kR).
      const double f1Re = 1.0 - inv2, f1Im = -inv;
      const double f2Re = -1.0 + 3.0 * inv2, f2Im = 3.0 * inv;
      const double g1Re = aRe * f1Re - aIm * f1Im;
      const double g1Im = aRe * f1Im + aIm * f1Re;
      const double g2Re = aRe * f2Re - aIm * f2Im;
      const double g2Im = aRe * f2Im + aIm * f2Re;
      const double bRe = -k * gIm, bIm = k * gRe;  // jk G
      const double ghRe = bRe + bIm * inv;
      const double ghIm = bIm - bRe * inv;
      const double c2 = c * c, s2 = s * s, cs = c * s;
      const double dRho = ux * c2 + uy * cs;    // R.J at phi = 0, per jRho
      const double dPhi = -ux * s2 + uy * cs;   // per jPhi
      const double dRho2 = -ux * cs - uy * s2;  // R.J at phi = 90, per jRho
      const double dPhi2 = -ux * cs + uy * c2;  // per jPhi
      // Each coefficient as (g1 part, g2 part) or gh part.
      auto both = [&](int out, int in, double p1, double p2) {
        re[out][in] += g1Re * p1 + g2Re * p2;
        im[out][in] += g1Im * p1 + g2Im * p2;
      };
      auto magnetic = [&](int out, int in, double p) {
        re[out][in] += ghRe * p;
        im[out][in] += ghIm * p;
      };
      both(kEx, 0, c2, ux * dRho);
      both(kEx, 1, -s2, ux * dPhi);
      both(kEx, 2, 0.0, ux * uz * c);
      both(kEz, 0, 0.0, uz * dRho);
      both(kEz, 1, 0.0, uz * dPhi);
      both(kEz, 2, c, uz * uz * c);
      magnetic(kHy, 0, -c2 * uz);
      magnetic(kHy, 1, s2 * uz);
      magnetic(kHy, 2, c * ux);
      both(kEy2, 0, -s2, uy * dRho2);
      both(kEy2, 1, c2, uy * dPhi2);
      both(kEy2, 2, 0.0, -uy * uz * s);
      magnetic(kHx2, 0, -s2 * uz);
      magnetic(kHx2, 1, c2 * uz);
      magnetic(kHx2, 2, s * uy);
      magnetic(kHz2, 0, -cs * uy + s2 * ux);
      magnetic(kHz2, 1, -cs * uy - c2 * ux);
    }
    const Complex currents[3] = {ring.jRho * ring.weight,
                                 ring.jPhi * ring.weight,
                                 ring.jZ * ring.weight};
    for (int out = 0; out < kOutputs; ++out)
      for (int in = 0; in < 3; ++in)
        total[out] += Complex(re[out][in], im[out][in]) * currents[in];
  }
  RingField out;
  out.eRho = total[kEx];
  out.eZ = total[kEz];
  out.hPhi = total[kHy];
  out.ePhi = total[kEy2];
  out.hRho = total[kHx2];
  out.hZ = total[kHz2];
  return out;
}

}  // namespace

RingField radiateRings(std::span<const CurrentRing> rings, int azimuthPoints,
                       double k, double rho, double z) {
  return radiatePrepared(
      prepareRings(rings, [&](std::size_t) { return azimuthPoints; }), k, rho,
      z);
}

RingFarField farFieldOfRings(std::span<const CurrentRing> rings, double k,
                             double theta) {
  // With u = k rho sin(theta), the azimuthal integrals of e^{ju cos} times
  // 1, cos(phi), cos(2 phi) are 2 pi J0, 2 pi j J1 cos, -2 pi J2 cos 2phi.
  const double st = std::sin(theta);
  const double ct = std::cos(theta);
  Complex p = 0, q = 0, s = 0;
  for (const CurrentRing& ring : rings) {
    // J0 and J2 are even in u and J1 odd.
    const double u = k * ring.rho * st;
    const double au = std::abs(u);
    const double j0 = preciseBesselJ0(au);
    const double j1 = preciseBesselJ1(u);
    const double j2 = au > 1e-3 ? 2.0 * j1 / u - j0 : u * u / 8.0;
    const Complex phase = std::polar(ring.weight, k * ring.z * ct);
    p += phase * (0.5 * (ring.jRho - ring.jPhi)) * j0;
    q += phase * (0.5 * (ring.jRho + ring.jPhi)) * j2;
    s += phase * kJ * ring.jZ * j1;
  }
  const Complex scale =
      2.0 * kPiDouble *
      Complex(0.0, -k * kFreeSpaceImpedance / (4.0 * kPiDouble));
  return {scale * (ct * (p - q) - st * s), scale * (p + q)};
}

double poWorkOf(const PoSampling& s) {
  const double nodes =
      static_cast<double>(kPanelOrder) *
      (s.mainPanels + s.holePanels + s.zonePanels + s.capPanels);
  const double rings = static_cast<double>(kPanelOrder) * s.subPanels;
  return nodes * rings * (s.azimuthPoints / 2 + 1);
}

PoSampling poSamplingFor(double wavelength, double mainDiameter,
                         double subDiameter, double focalLength,
                         double density) {
  PoSampling s{};
  const double sphere = std::hypot(0.5 * mainDiameter, focalLength);
  s.subPanels = panelsFor(0.75 * subDiameter, wavelength, 2.5, density);
  s.mainPanels = panelsFor(0.6 * mainDiameter, wavelength, 1.5, density);
  s.holePanels = panelsFor(0.5 * subDiameter, wavelength, 3.0, density);
  s.zonePanels = panelsFor(0.5 * kPiDouble * sphere, wavelength, 0.5, density);
  s.capPanels = panelsFor(0.5 * kPiDouble * sphere, wavelength, 0.6, density);
  const int points =
      azimuthPointsFor(kPiDouble * subDiameter / wavelength, density);
  s.azimuthPoints = points + (points % 2);
  s.density = density;
  return s;
}

namespace {

// What one polarised part of the feed gives, in its own frame.
struct PartResult {
  PoFractions fractions;
  double coPower = 0;     // the aperture's power in the part's polarisation
  double crossPower = 0;  // and in the other
  Complex onAxis = 0;     // the aperture field's integral
  std::vector<CurrentRing> mainCurrents;
};

// The subreflector's currents, J = 2 n x H_inc on its lit side, at Gauss
// nodes in the feed angle on `panels` panels.
std::vector<CurrentRing> subreflectorRings(const ExactDesign& g,
                                           const Source& source, int panels) {
  const double k = source.k;
  std::vector<CurrentRing> sub;
  panelNodes(0.0, g.inputs.feedHalfAngle, panels, [&](double t, double w) {
    const SubreflectorHit hit = subreflectorAt(g, t);
    const double h = 1e-6;
    const double dr = (subreflectorAt(g, t + h).pathFromFeed -
                       subreflectorAt(g, t - h).pathFromFeed) /
                      (2.0 * h);
    const double dl = std::hypot(hit.pathFromFeed, dr);
    const MeridianPoint& p = hit.point;
    // The incident field comes from the phase centre: at the design's feed
    // point unless the feed puts it elsewhere.
    double r = hit.pathFromFeed;
    double theta = t;
    if (source.height != g.feedHeight) {
      r = std::hypot(p.rho, p.z - source.height);
      theta = std::atan2(p.rho, p.z - source.height);
    }
    const Complex psi = source.amplitude * std::polar(1.0 / r, -k * r);
    const auto [eE, eH] = planesOf(source, theta);
    const Complex c = 2.0 / kFreeSpaceImpedance * psi;
    sub.push_back({p.rho, p.z, p.rho * dl * w, c * (-p.normalZ * eE),
                   c * (eH * (p.normalZ * std::cos(theta) +
                              p.normalRho * std::sin(theta))),
                   c * (p.normalRho * eE)});
  });
  return sub;
}

PartResult analysePart(const ExactDesign& g, const Source& source,
                       const PoSampling& sampling, int threads,
                       const PoPoll& poll) {
  const double k = source.k;
  const double mainRadius = 0.5 * g.inputs.mainDiameter;
  const double holeRadius = 0.5 * g.inputs.subDiameter;

  const std::vector<CurrentRing> sub =
      subreflectorRings(g, source, sampling.subPanels);

  // Each ring's integrand in alpha has a bandwidth of at most k rho', so
  // the rings near the axis need fewer points than the rim's; the margin
  // keeps the rule's error far below anything printed, so the counts'
  // steps with the design never show.
  const PreparedRings prepared = prepareRings(sub, [&](std::size_t i) {
    const int points = azimuthPointsFor(k * sub[i].rho, sampling.density);
    return std::min(sampling.azimuthPoints, points + points % 2);
  });
  auto totalField = [&](double rho, double z) {
    return radiatePrepared(prepared, k, rho, z) + feedFieldAt(source, rho, z);
  };

  // The closed surface: main reflector (flux into it), the hole's disc
  // (downward), the sphere about the feed through the main rim (outward).
  std::vector<CurveNode> mainNodes, holeNodes, zoneNodes, capNodes;
  panelNodes(
      holeRadius, mainRadius, sampling.mainPanels, [&](double rho, double w) {
        const MeridianPoint p = mainReflectorAt(g, rho);
        // dl = drho / n_z on the main reflector.
        mainNodes.push_back(
            {p.rho, p.z, -p.normalRho, -p.normalZ, rho * w / p.normalZ, rho});
      });
  panelNodes(0.0, holeRadius, sampling.holePanels, [&](double rho, double w) {
    holeNodes.push_back({rho, 0.0, 0.0, -1.0, rho * w, rho});
  });
  const MeridianPoint rim = mainReflectorAt(g, mainRadius);
  const double dzRim = rim.z - g.feedHeight;
  const double radius = std::hypot(mainRadius, dzRim);
  const double rimAngle = std::atan2(mainRadius, dzRim);
  const double horizon = std::min(0.5 * kPiDouble, rimAngle);
  auto sphereNode = [&](std::vector<CurveNode>& nodes) {
    return [&](double t, double w) {
      const double rho = radius * std::sin(t);
      nodes.push_back({rho, g.feedHeight + radius * std::cos(t), std::sin(t),
                       std::cos(t), rho * radius * w, t});
    };
  };
  if (rimAngle > horizon)
    panelNodes(horizon, rimAngle, sampling.zonePanels, sphereNode(zoneNodes));
  panelNodes(0.0, horizon, sampling.capPanels, sphereNode(capNodes));

  // Fields at every node, on the workers.
  std::vector<const CurveNode*> all;
  for (auto* list : {&mainNodes, &holeNodes, &zoneNodes, &capNodes})
    for (const CurveNode& n : *list) all.push_back(&n);
  std::vector<RingField> fields(all.size());
  forEachNode(
      static_cast<std::int64_t>(all.size()), threads, poll,
      [&](std::int64_t i) { fields[i] = totalField(all[i]->rho, all[i]->z); });

  std::size_t index = 0;
  auto flux = [&](const std::vector<CurveNode>& nodes) {
    double sum = 0;
    for (const CurveNode& n : nodes)
      sum += n.weight * fluxDensity(fields[index++], n.normalRho, n.normalZ);
    return sum;
  };
  PartResult a{};
  a.fractions.onAperture = flux(mainNodes);
  a.fractions.intoHole = flux(holeNodes);
  a.fractions.pastMainRim = flux(zoneNodes);
  a.fractions.missedSubreflector = flux(capNodes);

  // The main reflector's currents J = 2 n x H with n toward the
  // subreflector, and their aperture power: for a locally plane reflected
  // wave the aperture field is eta J_t / (2 n_z).
  double& coPower = a.coPower;
  double& crossPower = a.crossPower;
  Complex& onAxis = a.onAxis;
  for (std::size_t i = 0; i < mainNodes.size(); ++i) {
    const CurveNode& n = mainNodes[i];
    const RingField& f = fields[i];
    const double nRho = -n.normalRho, nZ = -n.normalZ;
    CurrentRing ring{n.rho,
                     n.z,
                     n.weight,
                     -2.0 * nZ * f.hPhi,
                     2.0 * (nZ * f.hRho - nRho * f.hZ),
                     2.0 * nRho * f.hPhi};
    const Complex uniform = 0.5 * (ring.jRho - ring.jPhi);
    const Complex twice = 0.5 * (ring.jRho + ring.jPhi);
    coPower +=
        n.weight / nZ *
        (2.0 * kPiDouble * std::norm(uniform) + kPiDouble * std::norm(twice));
    crossPower += n.weight / nZ * kPiDouble * std::norm(twice);
    onAxis += 2.0 * kPiDouble * n.weight * uniform * std::polar(1.0, k * n.z);
    a.mainCurrents.push_back(ring);
  }
  return a;
}

bool hasCrossPolarField(const FeedField& feed, double frequencyGHz) {
  if (feed.realCoPolar()) return false;
  bool any = false;
  panelNodes(0.0, kPiDouble, 64, [&](double t, double) {
    const FeedPlaneFields f = feed.at(t, frequencyGHz);
    any = any || f.e.cross != 0.0 || f.h.cross != 0.0;
  });
  return any;
}

}  // namespace

PoAnalysis analysePhysicalOptics(const Antenna& antenna,
                                 const PoSampling& sampling, int threads,
                                 const PoPoll& poll) {
  const ExactDesign& g = antenna.design;
  const FeedField& feed = antenna.feed;
  const double wavelength = antenna.wavelength;
  const double k = 2.0 * kPiDouble / wavelength;
  const double eta = kFreeSpaceImpedance;
  const double feedPower = feedPowerIntegral(feed, antenna.frequencyGHz);
  if (!(feedPower > 0) || !std::isfinite(feedPower)) {
    const double nan = std::nan("");
    PoAnalysis none{};
    none.wavelength = wavelength;
    none.mainDiameter = g.inputs.mainDiameter;
    none.fractions = {nan, nan, nan, nan};
    none.spillover = none.diffraction = none.crossPolarisation = nan;
    none.illumination = none.apertureEfficiency = none.gainDb = nan;
    none.surface = 1.0;
    return none;
  }
  Source source{&feed,
                Part::kCoPolar,
                antenna.frequencyGHz,
                1.0 / std::sqrt(feedPower),
                k,
                g.feedHeight + feed.phaseCentre()};
  const PartResult co = analysePart(g, source, sampling, threads, poll);
  PartResult cross{};
  if (hasCrossPolarField(feed, antenna.frequencyGHz)) {
    source.part = Part::kCrossPolar;
    cross = analysePart(g, source, sampling, threads, poll);
  }
  // The parts' fields are orthogonal harmonics in azimuth, so their powers
  // add; the turned part's own polarisation is the antenna's cross-polar
  // one and its cross-polar field the antenna's co-polar one.
  PoAnalysis a{};
  a.wavelength = wavelength;
  a.mainDiameter = g.inputs.mainDiameter;
  a.fractions = co.fractions;
  if (!cross.mainCurrents.empty()) {
    a.fractions.onAperture += cross.fractions.onAperture;
    a.fractions.intoHole += cross.fractions.intoHole;
    a.fractions.pastMainRim += cross.fractions.pastMainRim;
    a.fractions.missedSubreflector += cross.fractions.missedSubreflector;
  }
  const double coPower = co.coPower + cross.crossPower;
  const double crossPower = co.crossPower + cross.coPower;
  const double mainRadius = 0.5 * g.inputs.mainDiameter;
  const double area = kPiDouble * mainRadius * mainRadius;
  // The split engineers read: spillover is what the feed radiates past the
  // subreflector's rim angle, as ray optics counts it; diffraction is what
  // of the rest fails to reach the annulus. Their product is the flux on
  // the main reflector whichever way it is split.
  a.spillover =
      feedShareWithin(feed, antenna.frequencyGHz, g.inputs.feedHalfAngle);
  a.diffraction = a.fractions.onAperture / a.spillover;
  a.crossPolarisation = coPower / (coPower + crossPower);
  a.illumination = std::norm(co.onAxis) / (area * coPower);
  a.surface = 1.0;
  a.mainCurrents = co.mainCurrents;
  a.crossPartCurrents = cross.mainCurrents;
  const RingFarField axis = farFieldOfRings(a.mainCurrents, k, 0.0);
  const double gain = 4.0 * kPiDouble * std::norm(axis.e) / (2.0 * eta);
  a.apertureEfficiency = gain / (k * k * area / kPiDouble);
  a.gainDb = 10.0 * std::log10(gain);
  return a;
}

std::vector<double> patternCut(const PoAnalysis& a, CutPlane plane,
                               std::span<const double> angles, bool crossPolar,
                               const PoPoll& poll) {
  const double k = 2.0 * kPiDouble / a.wavelength;
  const bool turned = !a.crossPartCurrents.empty();
  double reference = std::abs(farFieldOfRings(a.mainCurrents, k, 0.0).e);
  if (!(reference > 0) && turned)
    reference = std::abs(farFieldOfRings(a.crossPartCurrents, k, 0.0).e);
  // Each angle sums every ring once.
  const double rings =
      static_cast<double>(a.mainCurrents.size() + a.crossPartCurrents.size());
  const std::size_t anglesPerPoll = static_cast<std::size_t>(
      std::max(1.0, kPollCutTerms / std::max(1.0, rings)));
  std::vector<double> out;
  out.reserve(angles.size());
  for (double angle : angles) {
    if (poll && !out.empty() && out.size() % anglesPerPoll == 0) poll();
    // Below 0 the cut runs on through the axis at phi + 180 degrees, where
    // each part's cos(phi), sin(phi) field gives the same Ludwig 3
    // components (cos^2, sin^2 and sin cos are all unchanged by it).
    const double theta = std::abs(angle);
    // Ludwig 3 of a part of the form e cos(phi) theta^ - h sin(phi) phi^:
    // co e cos^2 + h sin^2, cross (e - h) sin cos.
    const RingFarField f = farFieldOfRings(a.mainCurrents, k, theta);
    Complex co;
    Complex cross = 0;
    if (plane == CutPlane::E) {
      co = f.e;
    } else if (plane == CutPlane::H) {
      co = f.h;
    } else {
      co = 0.5 * (f.e + f.h);
      cross = 0.5 * (f.e - f.h);
    }
    // The turned part at phi' = phi - 90 degrees, its x' along y and its
    // y' along -x.
    if (turned) {
      const RingFarField t = farFieldOfRings(a.crossPartCurrents, k, theta);
      if (plane == CutPlane::E) {
        cross += t.h;
      } else if (plane == CutPlane::H) {
        cross += t.e;
      } else {
        co += 0.5 * (t.e - t.h);
        cross += 0.5 * (t.e + t.h);
      }
    }
    const Complex value = crossPolar ? cross : co;
    out.push_back(20.0 * std::log10(std::max(std::abs(value) / reference,
                                             kPatternFloorRatio)));
  }
  return out;
}

// Sources for the whole sphere: the feed's co-polar part.

namespace {

Source coPolarSource(const Antenna& antenna) {
  const double power = feedPowerIntegral(antenna.feed, antenna.frequencyGHz);
  return {
      &antenna.feed,
      Part::kCoPolar,
      antenna.frequencyGHz,
      power > 0 && std::isfinite(power) ? 1.0 / std::sqrt(power) : std::nan(""),
      2.0 * kPiDouble / antenna.wavelength,
      antenna.design.feedHeight + antenna.feed.phaseCentre()};
}

}  // namespace

double feedAmplitudeForOneWatt(const Antenna& antenna) {
  return coPolarSource(antenna).amplitude;
}

std::vector<CurrentRing> subreflectorCurrents(const Antenna& antenna,
                                              int panels) {
  return subreflectorRings(antenna.design, coPolarSource(antenna), panels);
}

std::vector<RingField> incidentFields(const Antenna& antenna,
                                      const PoSampling& sampling,
                                      std::span<const MeridianSpot> points,
                                      int threads) {
  const Source source = coPolarSource(antenna);
  const double k = source.k;
  const std::vector<CurrentRing> sub =
      subreflectorCurrents(antenna, sampling.subPanels);
  const PreparedRings prepared = prepareRings(sub, [&](std::size_t i) {
    const int count = azimuthPointsFor(k * sub[i].rho, sampling.density);
    return std::min(sampling.azimuthPoints, count + count % 2);
  });
  std::vector<RingField> fields(points.size());
  forEachNode(static_cast<std::int64_t>(points.size()), threads, {},
              [&](std::int64_t i) {
                fields[i] =
                    radiatePrepared(prepared, k, points[i].rho, points[i].z) +
                    feedFieldAt(source, points[i].rho, points[i].z);
              });
  return fields;
}

}  // namespace ringfocus
