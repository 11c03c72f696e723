#include "design/perturbed/aperture_field.h"

#include <algorithm>
#include <cmath>

#include "design/numeric/gauss_legendre.h"
#include "design/units.h"
#include "workers/table_workers.h"

namespace ringfocus {
namespace {

// Composite 8-point Gauss rules on n / 8 (n a multiple of 8) equal panels
// of [0, 1].
QuadratureRule compositeGauss(int n) {
  return compositeGaussLegendre(8, std::max(1, n / 8), 0.0, 1.0);
}

using Complex = std::complex<double>;

// The feed at its frequency.
struct Source {
  const FeedField& feed;
  double frequencyGHz;
};

// The feed's field toward (theta, phi) as a real and an imaginary vector
// (the imaginary one zero for a real co-polar feed), and its power density
// |E|^2.
struct FeedVector {
  Vec3 re;
  Vec3 im;
  double power;
  bool complex;
};

FeedVector feedVectorAt(const ReflectorSystem& s, const Source& source,
                        double theta, double phi) {
  const FeedPlaneFields f = source.feed.at(theta, source.frequencyGHz);
  const double cp = std::cos(phi);
  const double sp = std::sin(phi);
  if (source.feed.realCoPolar()) {
    // e cos(phi) theta_hat - h sin(phi) phi_hat.
    const double e = f.e.co.real() * cp;
    const double h = f.h.co.real() * sp;
    return {feedField(s, theta, phi, e, -h), {}, e * e + h * h, false};
  }
  const Complex eTheta = f.e.co * cp + f.h.cross * sp;
  const Complex ePhi = -f.h.co * sp + f.e.cross * cp;
  return {feedField(s, theta, phi, eTheta.real(), ePhi.real()),
          feedField(s, theta, phi, eTheta.imag(), ePhi.imag()),
          std::norm(eTheta) + std::norm(ePhi), true};
}

// All the feed radiates: pi times the integral of the four planes' |E|^2
// sin(theta) over the sphere (the azimuth's cos^2 and sin^2 averaging to
// a half), on 64 Gauss panels.
double totalFeedPower(const Source& source) {
  const QuadratureRule nodes = compositeGauss(512);
  double sum = 0;
  for (std::size_t i = 0; i < nodes.nodes.size(); ++i) {
    const double theta = kPiDouble * nodes.nodes[i];
    const FeedPlaneFields f = source.feed.at(theta, source.frequencyGHz);
    sum += nodes.weights[i] *
           (std::norm(f.e.co) + std::norm(f.e.cross) + std::norm(f.h.co) +
            std::norm(f.h.cross)) *
           std::sin(theta);
  }
  return kPiDouble * kPiDouble * sum;
}

// The traced field's x and y parts, complex where the feed's is.
std::pair<Complex, Complex> tracedXY(const ReflectorSystem& s,
                                     const FeedVector& v, Vec3 direction,
                                     const TracedRay& real) {
  if (!v.complex) return {real.field.x, real.field.y};
  const TracedRay imaginary = traceRay(s, direction, v.im, true);
  return {Complex(real.field.x, imaginary.field.x),
          Complex(real.field.y, imaginary.field.y)};
}

// Polar angles (theta, phi) about an axis through the feed's phase centre:
// the rotation from the frame whose z is that axis to the antenna's.
struct DirectionFrame {
  double m[3][3];
  Vec3 direction(double theta, double phi) const {
    const double st = std::sin(theta);
    const Vec3 u{st * std::cos(phi), st * std::sin(phi), std::cos(theta)};
    return {m[0][0] * u.x + m[0][1] * u.y + m[0][2] * u.z,
            m[1][0] * u.x + m[1][1] * u.y + m[1][2] * u.z,
            m[2][0] * u.x + m[2][1] * u.y + m[2][2] * u.z};
  }
};

// The feed's own frame: its pattern's angles.
DirectionFrame feedFrame(const ReflectorSystem& s) {
  DirectionFrame f{};
  const double flip = s.feedLooksUp ? 1.0 : -1.0;
  for (int i = 0; i < 3; ++i) {
    f.m[i][0] = s.feedRotation[i][0];
    f.m[i][1] = flip * s.feedRotation[i][1];
    f.m[i][2] = flip * s.feedRotation[i][2];
  }
  return f;
}

// The frame the aperture integral is taken in: its axis points from the
// feed at the vertex of the first reflector. A ring-focus subreflector has
// a cone's point there, and the ray that meets it is a singular point of
// the map to the aperture; on the axis of the angles, the substitution of
// the radial rule takes it out of the integrand, wherever the feed and the
// subreflector have been moved. Its azimuth is the feed's untilted one,
// turned the least way onto the axis (the same frame when nothing moved).
DirectionFrame integrationFrame(const ReflectorSystem& s) {
  const Vec3 vertex = s.subreflector
                          ? s.subreflector->vertex + s.subreflector->offset
                          : Vec3{0.0, 0.0, s.main.vertexZ};
  const Vec3 d = vertex - s.feed;
  const Vec3 a = (1.0 / std::sqrt(dot(d, d))) * d;
  const double flip = s.feedLooksUp ? 1.0 : -1.0;
  const Vec3 b{0.0, 0.0, flip};
  // Rodrigues: R = I + [k]x + [k]x^2 / (1 + c), k = b x a, c = b . a.
  const Vec3 k{b.y * a.z - b.z * a.y, b.z * a.x - b.x * a.z,
               b.x * a.y - b.y * a.x};
  const double c = dot(a, b);
  const double K[3][3] = {{0, -k.z, k.y}, {k.z, 0, -k.x}, {-k.y, k.x, 0}};
  double r[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double k2 = 0;
      for (int n = 0; n < 3; ++n) k2 += K[i][n] * K[n][j];
      r[i][j] = (i == j ? 1.0 : 0.0) + K[i][j] + k2 / (1.0 + c);
    }
  // Then the untilted feed's own flip: y -> -y, z -> -z looking down.
  DirectionFrame f{};
  for (int i = 0; i < 3; ++i) {
    f.m[i][0] = r[i][0];
    f.m[i][1] = flip * r[i][1];
    f.m[i][2] = flip * r[i][2];
  }
  return f;
}

// The feed's pattern angles of a direction in the antenna's frame.
struct FeedAngles {
  double theta;
  double phi;
};
FeedAngles feedAnglesOf(const DirectionFrame& feed, Vec3 d) {
  const Vec3 u{feed.m[0][0] * d.x + feed.m[1][0] * d.y + feed.m[2][0] * d.z,
               feed.m[0][1] * d.x + feed.m[1][1] * d.y + feed.m[2][1] * d.z,
               feed.m[0][2] * d.x + feed.m[1][2] * d.y + feed.m[2][2] * d.z};
  return {std::atan2(std::hypot(u.x, u.y), u.z), std::atan2(u.y, u.x)};
}

TracedRay traceAt(const ReflectorSystem& s, const DirectionFrame& frame,
                  double theta, double phi, bool clip) {
  return traceRay(s, frame.direction(theta, phi), Vec3{}, clip);
}

// The map from feed directions to aperture points near (theta, phi) and its
// Jacobian, by central differences on the unclipped surfaces.
struct MapJacobian {
  bool smooth;
  double dxdt, dydt, dxdp, dydp;
  double determinant() const { return dxdt * dydp - dxdp * dydt; }
};

MapJacobian jacobianAt(const ReflectorSystem& s, const DirectionFrame& frame,
                       double theta, double phi) {
  constexpr double h = 1e-6;
  const TracedRay tp = traceAt(s, frame, theta + h, phi, false);
  const TracedRay tm = traceAt(s, frame, theta - h, phi, false);
  const TracedRay pp = traceAt(s, frame, theta, phi + h, false);
  const TracedRay pm = traceAt(s, frame, theta, phi - h, false);
  MapJacobian j{};
  j.smooth = tp.fate == RayFate::kAperture && tm.fate == RayFate::kAperture &&
             pp.fate == RayFate::kAperture && pm.fate == RayFate::kAperture;
  j.dxdt = (tp.point.x - tm.point.x) / (2 * h);
  j.dydt = (tp.point.y - tm.point.y) / (2 * h);
  j.dxdp = (pp.point.x - pm.point.x) / (2 * h);
  j.dydp = (pp.point.y - pm.point.y) / (2 * h);
  return j;
}

bool reaches(const ReflectorSystem& s, const DirectionFrame& frame,
             double theta, double phi) {
  return traceAt(s, frame, theta, phi, true).fate == RayFate::kAperture;
}

// The largest feed angle a scan looks at: well past the design's rim.
double scanLimit(const ReflectorSystem& s) {
  // A rim angle of 0.7 gives a limit of 1.12; the cap, which stays short of the pole at pi, takes
  // over above about 1.92.
  return std::min(0.98 * kPiDouble, 1.6 * s.feedRimAngle);
}

// The feed angles of a column whose rays reach the aperture, [lo, hi]: a
// scan of 64 steps, then bisection of the first and last changes. Empty
// (lo > hi) when none does.
std::pair<double, double> litInterval(const ReflectorSystem& s,
                                      const DirectionFrame& frame, double phi) {
  constexpr int kSteps = 64;
  const double limit = scanLimit(s);
  int first = -1;
  int last = -1;
  // The axis itself is the cone's point, where a moved feed's rays part
  // (some into the hole): the first edge is always looked for from it.
  for (int k = 1; k <= kSteps; ++k) {
    if (reaches(s, frame, limit * k / kSteps, phi)) {
      if (first < 0) first = k;
      last = k;
    }
  }
  if (first < 0) return {1.0, 0.0};
  auto edge = [&](double in, double out) {
    for (int i = 0; i < 60; ++i) {
      const double mid = 0.5 * (in + out);
      (reaches(s, frame, mid, phi) ? in : out) = mid;
    }
    return in;
  };
  const double lo = edge(limit * first / kSteps, limit * (first - 1) / kSteps);
  const double hi =
      last == kSteps ? limit
                     : edge(limit * last / kSteps, limit * (last + 1) / kSteps);
  return {lo, hi};
}

// This is exp(-j k path): a quarter wavelength of extra path gives (0, -1).
std::complex<double> phasor(double k, double path) {
  return {std::cos(k * path), -std::sin(k * path)};
}

struct Column {
  std::vector<ApertureElement> elements;
  double power = 0;
  double largestGap = 0;
};

Column traceColumn(const ReflectorSystem& s, const Source& feed, double k,
                   double phi, double phiWeight, const QuadratureRule& nodes) {
  Column column;
  const DirectionFrame frame = integrationFrame(s);
  const DirectionFrame own = feedFrame(s);
  const auto [lo, hi] = litInterval(s, frame, phi);
  if (!(hi > lo)) return column;
  for (std::size_t i = 0; i < nodes.nodes.size(); ++i) {
    // theta = lo + (hi - lo) s^2 takes the sqrt(theta) of the density at a
    // ring focus's inner edge out of the integrand.
    const double u = nodes.nodes[i];
    const double theta = lo + (hi - lo) * u * u;
    const double weight = nodes.weights[i] * 2.0 * u * (hi - lo) * phiWeight;
    const Vec3 direction = frame.direction(theta, phi);
    const FeedAngles f = feedAnglesOf(own, direction);
    const FeedVector v = feedVectorAt(s, feed, f.theta, f.phi);
    const TracedRay ray = traceRay(s, direction, v.re, true);
    if (ray.fate != RayFate::kAperture) continue;
    const MapJacobian j = jacobianAt(s, frame, theta, phi);
    if (!j.smooth) continue;
    const double sinTheta = std::sin(theta);
    column.power += v.power * sinTheta * weight;
    // |A| |J| = sqrt(P sin(theta) |J| / u_z); the field vector has |E| =
    // sqrt(P).
    const double scale =
        std::sqrt(sinTheta * std::abs(j.determinant()) / ray.direction.z) *
        weight;
    const std::complex<double> p = phasor(k, ray.path);
    const auto [ex, ey] = tracedXY(s, v, direction, ray);
    // Along the column, to the previous sample; across, the arc to the
    // next column's sample at the same feed angle.
    if (!column.elements.empty()) {
      const ApertureElement& last = column.elements.back();
      column.largestGap =
          std::max(column.largestGap,
                   std::hypot(ray.point.x - last.x, ray.point.y - last.y));
    }
    column.largestGap = std::max(
        column.largestGap, std::hypot(ray.point.x, ray.point.y) * phiWeight);
    column.elements.push_back(
        {ray.point.x, ray.point.y, ray.path, scale * ex * p, scale * ey * p});
  }
  return column;
}

// The struts' shadows: the aperture field on each strip, to be removed.
Column traceStrut(const ReflectorSystem& s, const Source& feed, double k,
                  double apertureRadius, int index,
                  const QuadratureRule& along) {
  Column column;
  const Struts& struts = s.struts;
  const double r0 = s.strutInnerRadius;
  const double r1 = std::min(struts.footRadius, apertureRadius);
  if (!(r1 > r0) || !(struts.width > 0)) return column;
  const double phi = 2.0 * kPiDouble * index / struts.count;
  const double ax = std::cos(phi);
  const double ay = std::sin(phi);
  // Two Gauss points across the strip.
  constexpr double kAcross = 0.5773502691896258;
  for (std::size_t i = 0; i < along.nodes.size(); ++i) {
    const double r = r0 + (r1 - r0) * along.nodes[i];
    for (double side : {-kAcross, kAcross}) {
      const double t = 0.5 * struts.width * side;
      const double x = r * ax - t * ay;
      const double y = r * ay + t * ax;
      const AperturePoint a =
          apertureFieldAt(s, feed.feed, feed.frequencyGHz, x, y);
      if (!a.lit) continue;
      const double area = (r1 - r0) * along.weights[i] * 0.5 * struts.width;
      column.power += a.intensity * area;
      const double scale = -a.amplitude * area;
      const std::complex<double> p = phasor(k, a.path);
      if (a.complex) {
        column.elements.push_back(
            {x, y, a.path, scale * Complex(a.field.x, a.fieldImag.x) * p,
             scale * Complex(a.field.y, a.fieldImag.y) * p});
      } else {
        column.elements.push_back(
            {x, y, a.path, scale * a.field.x * p, scale * a.field.y * p});
      }
    }
  }
  return column;
}

}  // namespace

ApertureField illuminateAperture(const ReflectorSystem& s,
                                 const FeedField& feedField,
                                 double frequencyGHz, double wavelength,
                                 const ApertureSampling& sampling,
                                 int workers) {
  const Source feed{feedField, frequencyGHz};
  ApertureField field;
  field.wavelength = wavelength;
  field.apertureRadius = s.main.rhoMax;
  field.feedPower = totalFeedPower(feed);
  const double k = 2.0 * kPiDouble / wavelength;
  const QuadratureRule radial = compositeGauss(std::max(8, sampling.radial));
  const QuadratureRule along = compositeGauss(std::max(8, sampling.strutAlong));
  const int columns = std::max(4, sampling.azimuthal);
  const int struts = std::max(0, s.struts.count);
  std::vector<Column> results(static_cast<std::size_t>(columns + struts));
  const std::int64_t tasks = columns + struts;
  runBlocks(
      std::clamp(workers, 1, kMaxTableWorkers), tasks,
      [&](std::int64_t task, std::size_t) {
        Column& out = results[static_cast<std::size_t>(task)];
        if (task < columns) {
          const double phi =
              2.0 * kPiDouble * static_cast<double>(task) / columns;
          out = traceColumn(s, feed, k, phi, 2.0 * kPiDouble / columns, radial);
        } else {
          out = traceStrut(s, feed, k, s.main.rhoMax,
                           static_cast<int>(task - columns), along);
        }
      },
      [](std::int64_t, std::size_t) {});
  double litPower = 0;
  for (std::int64_t task = 0; task < tasks; ++task) {
    const Column& c = results[static_cast<std::size_t>(task)];
    (task < columns ? litPower : field.blockedPower) += c.power;
    if (task < columns)
      field.largestGap = std::max(field.largestGap, c.largestGap);
    field.elements.insert(field.elements.end(), c.elements.begin(),
                          c.elements.end());
  }
  field.spilloverPower = field.feedPower - litPower;
  return field;
}

ApertureField illuminateAperture(const Antenna& antenna,
                                 const Perturbation& perturbation,
                                 const ApertureSampling& sampling,
                                 int workers) {
  return illuminateAperture(ringFocusSystem(antenna, perturbation),
                            antenna.feed, antenna.frequencyGHz,
                            antenna.wavelength, sampling, workers);
}

AperturePoint apertureFieldAt(const ReflectorSystem& s,
                              const FeedField& feedField, double frequencyGHz,
                              double x, double y) {
  const Source feed{feedField, frequencyGHz};
  AperturePoint out;
  const DirectionFrame own = feedFrame(s);
  // How feed azimuths turn into aperture azimuths: phi_a = offset + sign phi.
  const double probe = 0.5 * s.feedRimAngle;
  const TracedRay a0 = traceAt(s, own, probe, 0.0, false);
  const TracedRay a1 = traceAt(s, own, probe, 0.5 * kPiDouble, false);
  if (a0.fate != RayFate::kAperture || a1.fate != RayFate::kAperture)
    return out;
  const double offset = std::atan2(a0.point.y, a0.point.x);
  const double turn = std::remainder(
      std::atan2(a1.point.y, a1.point.x) - offset, 2.0 * kPiDouble);
  const double sign = turn > 0 ? 1.0 : -1.0;
  const double rho = std::hypot(x, y);
  double phi = sign * (std::atan2(y, x) - offset);
  // The feed angle whose ray lands at radius rho in that azimuth.
  double lo = 0;
  double hi = scanLimit(s);
  auto radiusAt = [&](double theta) {
    const TracedRay r = traceAt(s, own, theta, phi, false);
    return r.fate == RayFate::kAperture ? std::hypot(r.point.x, r.point.y)
                                        : HUGE_VAL;
  };
  if (!(radiusAt(lo) <= rho) || !(radiusAt(hi) >= rho)) return out;
  for (int i = 0; i < 60; ++i) {
    const double mid = 0.5 * (lo + hi);
    (radiusAt(mid) < rho ? lo : hi) = mid;
  }
  double theta = 0.5 * (lo + hi);
  // Newton steps on the two coordinates.
  const double tolerance = 1e-11 * s.main.rhoMax;
  bool converged = false;
  for (int i = 0; i < 30 && !converged; ++i) {
    const TracedRay r = traceAt(s, own, theta, phi, false);
    if (r.fate != RayFate::kAperture) return out;
    const double fx = r.point.x - x;
    const double fy = r.point.y - y;
    if (std::hypot(fx, fy) <= tolerance) {
      converged = true;
      break;
    }
    const MapJacobian j = jacobianAt(s, own, theta, phi);
    const double det = j.determinant();
    if (!j.smooth || det == 0) return out;
    theta -= (j.dydp * fx - j.dxdp * fy) / det;
    phi -= (-j.dydt * fx + j.dxdt * fy) / det;
  }
  if (!converged || !(theta > 0)) return out;
  const FeedVector v = feedVectorAt(s, feed, theta, phi);
  const Vec3 direction = feedDirection(s, theta, phi);
  const TracedRay ray = traceRay(s, direction, v.re, true);
  if (ray.fate != RayFate::kAperture) return out;
  const MapJacobian j = jacobianAt(s, own, theta, phi);
  const double power = v.power;
  const double det = std::abs(j.determinant());
  if (!j.smooth || !(det > 0) || !(power > 0)) return out;
  out.lit = true;
  out.intensity = power * std::sin(theta) / det;
  out.path = ray.path;
  out.amplitude = std::sqrt(out.intensity / ray.direction.z);
  out.field = (1.0 / std::sqrt(power)) * ray.field;
  if (v.complex) {
    out.complex = true;
    out.fieldImag =
        (1.0 / std::sqrt(power)) * traceRay(s, direction, v.im, true).field;
  }
  return out;
}

namespace {

// The far field at direction cosines (u, v).
FarField fieldAtDirection(const ApertureField& f, double u, double v) {
  const double k = 2.0 * kPiDouble / f.wavelength;
  const double ku = k * u;
  const double kv = k * v;
  double xr = 0, xi = 0, yr = 0, yi = 0;
  for (const ApertureElement& e : f.elements) {
    // The sign is opposite to that of phasor, so a path growing as u x is cancelled in the
    // direction u, where the samples then add in phase.
    const double phase = ku * e.x + kv * e.y;
    const double c = std::cos(phase);
    const double sn = std::sin(phase);
    xr += e.ex.real() * c - e.ex.imag() * sn;
    xi += e.ex.real() * sn + e.ex.imag() * c;
    yr += e.ey.real() * c - e.ey.imag() * sn;
    yi += e.ey.real() * sn + e.ey.imag() * c;
  }
  // Huygens aperture: (1 + cos(theta)) / 2 times the aperture integral over
  // lambda; the gain is 4 pi |E|^2 over the feed's power.
  const double cosTheta = std::sqrt(std::max(0.0, 1.0 - u * u - v * v));
  const double scale = std::sqrt(4.0 * kPiDouble / f.feedPower) / f.wavelength *
                       0.5 * (1.0 + cosTheta);
  return {scale * std::complex<double>(xr, xi),
          scale * std::complex<double>(yr, yi)};
}

// Near its peak the logarithm of a beam is closer to a parabola than the gain itself, which suits
// the Newton steps in beamPeak.
double logGain(const ApertureField& f, double u, double v) {
  const FarField e = fieldAtDirection(f, u, v);
  return std::log(std::norm(e.co) + std::norm(e.cross));
}

}  // namespace

FarField farField(const ApertureField& f, double theta, double phi) {
  const double st = std::sin(theta);
  return fieldAtDirection(f, st * std::cos(phi), st * std::sin(phi));
}

// std::norm is already the squared magnitude, hence the factor 10. A zero field gives minus
// infinity.
double gainDb(const FarField& f) {
  return 10.0 * std::log10(std::norm(f.co) + std::norm(f.cross));
}

namespace {

// fieldAt(i) for each of `count` angles, in blocks over `workers`.
template <class FieldAt>
std::vector<FarField> cutOf(std::size_t size, int workers, FieldAt fieldAt) {
  constexpr std::int64_t kBlock = 16;
  std::vector<FarField> out(size);
  const auto count = static_cast<std::int64_t>(size);
  runBlocks(
      std::clamp(workers, 1, kMaxTableWorkers), (count + kBlock - 1) / kBlock,
      [&](std::int64_t block, std::size_t) {
        const std::int64_t last = std::min(count, (block + 1) * kBlock);
        for (std::int64_t i = block * kBlock; i < last; ++i) {
          const auto n = static_cast<std::size_t>(i);
          out[n] = fieldAt(n);
        }
      },
      [](std::int64_t, std::size_t) {});
  return out;
}

}  // namespace

std::vector<FarField> farFieldCut(const ApertureField& f, double phi,
                                  std::span<const double> thetas, int workers) {
  return cutOf(thetas.size(), workers,
               [&](std::size_t n) { return farField(f, thetas[n], phi); });
}

std::vector<FarField> farFieldCutThrough(const ApertureField& f,
                                         const BeamPeak& peak, double phi,
                                         std::span<const double> offsets,
                                         int workers) {
  const double s = std::sin(peak.theta);
  const double u = s * std::cos(peak.phi);
  const double v = s * std::sin(peak.phi);
  const double cp = std::cos(phi);
  const double sp = std::sin(phi);
  return cutOf(offsets.size(), workers, [&](std::size_t n) {
    const double t = std::sin(offsets[n]);
    return fieldAtDirection(f, u + t * cp, v + t * sp);
  });
}

BeamPeak beamPeak(const ApertureField& f, int workers) {
  // The plane path = c + u x + v y that fits the aperture's path best,
  // weighted by the field: its tilt is where the phases line up.
  double m[3][3] = {};
  double r[3] = {};
  for (const ApertureElement& e : f.elements) {
    // Weighting by magnitude makes strut samples count positively in the fit, although their field
    // is negated.
    const double w = std::sqrt(std::norm(e.ex) + std::norm(e.ey));
    const double b[3] = {1.0, e.x, e.y};
    for (int i = 0; i < 3; ++i) {
      r[i] += w * b[i] * e.path;
      for (int j = 0; j < 3; ++j) m[i][j] += w * b[i] * b[j];
    }
  }
  // Cramer's rule for the coefficients of x and y.
  auto det3 = [](const double a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  // The determinant vanishes when the samples do not span the plane, for instance when there are
  // none; the search then starts from boresight.
  const double d = det3(m);
  double u = 0;
  double v = 0;
  if (d != 0) {
    // The constant term, column 0, is not solved for, since a path common to all samples does not
    // tilt the beam.
    for (int col = 1; col <= 2; ++col) {
      double a[3][3];
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) a[i][j] = j == col ? r[i] : m[i][j];
      (col == 1 ? u : v) = det3(a) / d;
    }
  }
  // Newton steps on log(gain), differences a fiftieth of a beamwidth wide.
  const double beam = f.wavelength / (2.0 * f.apertureRadius);
  const double h = 0.02 * beam;
  for (int i = 0; i < 20; ++i) {
    // The stencil: centre, +-u, +-v, and the four corners.
    constexpr int kStencil[9][2] = {{0, 0}, {1, 0},  {-1, 0}, {0, 1},  {0, -1},
                                    {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    double g[9];
    runBlocks(
        std::clamp(workers, 1, 9), 9,
        [&](std::int64_t n, std::size_t) {
          g[n] = logGain(f, u + kStencil[n][0] * h, v + kStencil[n][1] * h);
        },
        [](std::int64_t, std::size_t) {});
    // These names follow the order of kStencil, so the two have to change together.
    const double g0 = g[0], gxp = g[1], gxm = g[2], gyp = g[3], gym = g[4];
    const double gpp = g[5], gpm = g[6], gmp = g[7], gmm = g[8];
    const double gx = (gxp - gxm) / (2 * h);
    const double gy = (gyp - gym) / (2 * h);
    const double hxx = (gxp - 2 * g0 + gxm) / (h * h);
    const double hyy = (gyp - 2 * g0 + gym) / (h * h);
    const double hxy = (gpp - gpm - gmp + gmm) / (4 * h * h);
    const double det = hxx * hyy - hxy * hxy;
    double du;
    double dv;
    // These signs mean that the surface curves downward in every direction, as it does around a
    // maximum; elsewhere a Newton step could head for a saddle or a minimum.
    if (hxx < 0 && det > 0) {
      du = -(hyy * gx - hxy * gy) / det;
      dv = -(-hxy * gx + hxx * gy) / det;
    } else {
      // Not yet in the main lobe's cap: a step up the slope.
      const double norm = std::hypot(gx, gy);
      du = norm > 0 ? 0.1 * beam * gx / norm : 0;
      dv = norm > 0 ? 0.1 * beam * gy / norm : 0;
    }
    const double step = std::hypot(du, dv);
    // Limits a move to half a beamwidth, so that weak curvature cannot throw the search far into
    // the sidelobes in one step.
    if (step > 0.5 * beam) {
      du *= 0.5 * beam / step;
      dv *= 0.5 * beam / step;
    }
    u += du;
    v += dv;
    if (step < 1e-7 * beam) break;
  }
  // Keeps the argument of asin within its domain.
  const double s = std::min(1.0, std::hypot(u, v));
  const FarField e = fieldAtDirection(f, u, v);
  return {std::asin(s), s > 0 ? std::atan2(v, u) : 0.0, gainDb(e)};
}

double halfPowerBeamwidth(const ApertureField& f, double phi) {
  const double beam = f.wavelength / (2.0 * f.apertureRadius);
  // The reference is the gain at boresight, not the cut's largest value, so the level is 3.01 dB
  // below the on-axis gain.
  const double half = gainDb(farField(f, 0.0, phi)) - 10.0 * std::log10(2.0);
  double width = 0;
  for (double side : {phi, phi + kPiDouble}) {
    auto above = [&](double t) { return gainDb(farField(f, t, side)) > half; };
    double lo = 0;
    double hi = 0.05 * beam;
    // Small steps outward stop at the first crossing, leaving lo above the half-power level and hi
    // at or below it for the bisection. The bound at 90 degrees ends the march if no crossing
    // turns up.
    while (above(hi) && hi < 0.5 * kPiDouble) {
      lo = hi;
      hi += 0.05 * beam;
    }
    for (int i = 0; i < 50; ++i) {
      const double mid = 0.5 * (lo + hi);
      (above(mid) ? lo : hi) = mid;
    }
    width += 0.5 * (lo + hi);
  }
  return width;
}

std::optional<double> firstSidelobeDb(std::span<const double> db) {
  if (db.empty()) return std::nullopt;
  // Among equal largest values the first is taken as the peak.
  const std::size_t peak = static_cast<std::size_t>(
      std::max_element(db.begin(), db.end()) - db.begin());
  std::optional<double> best;
  for (int direction : {-1, 1}) {
    auto inside = [&](std::ptrdiff_t i) {
      return i >= 0 && i < static_cast<std::ptrdiff_t>(db.size());
    };
    // For -30, -20, -35, -10, 0, -8, -25, -14, -18 the left side falls to -35 and climbs to -20,
    // the right falls to -25 and climbs to -14, so the result is -14. Equal neighbours are walked
    // over, so a flat stretch ends neither walk.
    std::ptrdiff_t i = static_cast<std::ptrdiff_t>(peak);
    while (inside(i + direction) && db[i + direction] <= db[i]) i += direction;
    // The cut ended while still falling, so this side has no minimum and no lobe to report.
    if (!inside(i + direction)) continue;
    while (inside(i + direction) && db[i + direction] >= db[i]) i += direction;
    if (!inside(i + direction)) continue;  // still rising at the cut's end
    const double level = db[i] - db[peak];
    if (!best || level > *best) best = level;
  }
  return best;
}

}  // namespace ringfocus
