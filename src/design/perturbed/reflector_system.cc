#include "design/perturbed/reflector_system.h"

#include <cmath>

namespace ringfocus {
namespace {

Vec3 rotate(const double m[3][3], Vec3 v) {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Vec3 rotateBack(const double m[3][3], Vec3 v) {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
          m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

double length(Vec3 v) { return std::sqrt(dot(v, v)); }

// A value and its derivative along the ray.
struct Slope {
  double value;
  double derivative;
};

// The root of g on the bracket [lo, hi] (g(lo) and g(hi) of opposite signs):
// Newton steps while they stay inside the shrinking bracket, bisection
// otherwise, to a step of 1e-13 of the bracket's far end.
template <class G>
double bracketedNewton(G g, double lo, double hi) {
  const bool rising = g(hi).value > 0;
  const double tolerance = 1e-13 * std::abs(hi);
  double t = 0.5 * (lo + hi);
  for (int i = 0; i < 200; ++i) {
    const Slope s = g(t);
    if (s.value == 0) return t;
    if ((s.value > 0) == rising)
      hi = t;
    else
      lo = t;
    double next = t - s.value / s.derivative;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (std::abs(next - t) <= tolerance || hi - lo <= tolerance) return next;
    t = next;
  }
  return t;
}

// The first root of g along the ray beyond t = 0, where g(0) has the sign
// `startSign`: the bracket grows by doubling from `scale`. Nothing when g
// keeps its sign out to 2^60 scale.
template <class G>
std::optional<double> firstCrossing(G g, double scale, double startSign) {
  double lo = 0;
  double hi = scale;
  for (int i = 0; i < 60; ++i) {
    if (g(hi).value * startSign <= 0) return bracketedNewton(g, lo, hi);
    lo = hi;
    hi *= 2;
  }
  return std::nullopt;
}

// |P - feed| + |P - ring point on the far side| - 2a and its gradient, in
// the subreflector's own frame.
struct Implicit {
  double value;
  Vec3 gradient;
};

Implicit subreflectorFunction(const RingSubreflector& s, Vec3 p) {
  const double rho = std::hypot(p.x, p.y);
  const SurfaceResidual r = subreflectorResidual(s.design, rho, p.z);
  // On the axis the second distance has a cone's kink; any side will do.
  const double cx = rho > 0 ? p.x / rho : 0.0;
  const double cy = rho > 0 ? p.y / rho : 0.0;
  return {r.value, {r.dRho * cx, r.dRho * cy, r.dZ}};
}

// z - vertexZ - (rho - d)^2 / (4F) and its gradient.
Implicit mainFunction(const MainReflector& m, Vec3 p) {
  const double rho = std::hypot(p.x, p.y);
  const double x = rho - m.ringRadius;
  const double slope = x / (2.0 * m.focalLength);
  const double cx = rho > 0 ? p.x / rho : 0.0;
  const double cy = rho > 0 ? p.y / rho : 0.0;
  Implicit f;
  f.value = p.z - m.vertexZ - x * x / (4.0 * m.focalLength);
  f.gradient = {-slope * cx, -slope * cy, 1.0};
  return f;
}

// Reflection of the ray and its field at a surface of unit normal n:
// u' = u - 2 (n.u) n, E' = 2 (n.E) n - E.
void reflect(Vec3 n, Vec3& direction, Vec3& field) {
  direction = direction - (2.0 * dot(n, direction)) * n;
  field = (2.0 * dot(n, field)) * n - field;
}

Vec3 unit(Vec3 v) { return (1.0 / length(v)) * v; }

// R = Ry(b) Rx(a): Rx(a) = [1 0 0; 0 ca -sa; 0 sa ca],
// Ry(b) = [cb 0 sb; 0 1 0; -sb 0 cb].
void tiltRotation(double a, double b, double r[3][3]) {
  const double ca = std::cos(a);
  const double sa = std::sin(a);
  const double cb = std::cos(b);
  const double sb = std::sin(b);
  const double m[3][3] = {
      {cb, sb * sa, sb * ca}, {0.0, ca, -sa}, {-sb, cb * sa, cb * ca}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = m[i][j];
}

}  // namespace

ReflectorSystem ringFocusSystem(const ExactDesign& g, const Perturbation& p) {
  ReflectorSystem s;
  s.feed = Vec3{0, 0, g.feedHeight} + p.feedOffset;
  s.feedLooksUp = true;
  tiltRotation(p.feedTiltX, p.feedTiltY, s.feedRotation);
  RingSubreflector sub;
  sub.design = g;
  sub.feedZ = g.feedHeight;
  sub.rimAngle = g.inputs.feedHalfAngle;
  sub.vertex = {0, 0, g.subVertexHeight};
  sub.offset = p.subreflectorOffset;
  tiltRotation(p.subreflectorTiltX, p.subreflectorTiltY, sub.rotation);
  s.subreflector = sub;
  const double F = g.inputs.focalLength;
  s.main = {-F - g.innerEdgeY, F, g.axisOffset, g.inputs.subDiameter / 2.0,
            g.inputs.mainDiameter / 2.0};
  s.apertureZ = g.focalPlaneHeight;
  s.feedRimAngle = g.inputs.feedHalfAngle;
  s.strutInnerRadius = g.inputs.subDiameter / 2.0;
  s.struts = p.struts;
  return s;
}

ReflectorSystem ringFocusSystem(const Antenna& antenna,
                                const Perturbation& perturbation) {
  Perturbation p = perturbation;
  p.feedOffset.z += antenna.feed.phaseCentre();
  return ringFocusSystem(antenna.design, p);
}

ReflectorSystem primeFocusSystem(double focalLength, double diameter,
                                 const Perturbation& p) {
  ReflectorSystem s;
  s.feed = Vec3{0, 0, focalLength} + p.feedOffset;
  s.feedLooksUp = false;
  tiltRotation(p.feedTiltX, p.feedTiltY, s.feedRotation);
  s.main = {0.0, focalLength, 0.0, 0.0, diameter / 2.0};
  s.apertureZ = focalLength;
  s.feedRimAngle = 2.0 * std::atan(diameter / (4.0 * focalLength));
  s.strutInnerRadius = 0.0;
  s.struts = p.struts;
  return s;
}

// The feed's own frame is the antenna's for a feed looking up, and turned
// half a turn about x for one looking down (y -> -y, z -> -z); then tilted.
Vec3 feedDirection(const ReflectorSystem& s, double theta, double phi) {
  const double st = std::sin(theta);
  const Vec3 u{st * std::cos(phi), st * std::sin(phi), std::cos(theta)};
  return rotate(s.feedRotation, s.feedLooksUp ? u : Vec3{u.x, -u.y, -u.z});
}

Vec3 feedField(const ReflectorSystem& s, double theta, double phi,
               double eTheta, double ePhi) {
  const double ct = std::cos(theta);
  const double st = std::sin(theta);
  const double cp = std::cos(phi);
  const double sp = std::sin(phi);
  const Vec3 thetaHat{ct * cp, ct * sp, -st};
  const Vec3 phiHat{-sp, cp, 0.0};
  const Vec3 v = eTheta * thetaHat + ePhi * phiHat;
  return rotate(s.feedRotation, s.feedLooksUp ? v : Vec3{v.x, -v.y, -v.z});
}

TracedRay traceRay(const ReflectorSystem& s, Vec3 direction, Vec3 field,
                   bool clip) {
  TracedRay ray{RayFate::kAperture, s.feed, direction, 0.0, field};
  if (s.subreflector) {
    const RingSubreflector& sub = *s.subreflector;
    const Vec3 origin =
        rotateBack(sub.rotation, s.feed - sub.vertex - sub.offset) + sub.vertex;
    const Vec3 u = rotateBack(sub.rotation, direction);
    auto g = [&](double t) {
      const Implicit f = subreflectorFunction(sub, origin + t * u);
      return Slope{f.value, dot(f.gradient, u)};
    };
    const double scale = 0.5 * std::abs(sub.vertex.z - sub.feedZ);
    const std::optional<double> t =
        g(0).value < 0 ? firstCrossing(g, scale, -1.0) : std::nullopt;
    if (!t) {
      ray.fate = RayFate::kMissesSubreflector;
      return ray;
    }
    const Vec3 local = origin + *t * u;
    if (clip && !(local.z > sub.feedZ &&
                  std::atan2(std::hypot(local.x, local.y),
                             local.z - sub.feedZ) <= sub.rimAngle)) {
      ray.fate = RayFate::kMissesSubreflector;
      return ray;
    }
    const Vec3 n =
        rotate(sub.rotation, unit(subreflectorFunction(sub, local).gradient));
    ray.point =
        rotate(sub.rotation, local - sub.vertex) + sub.vertex + sub.offset;
    ray.path = *t;
    reflect(n, ray.direction, ray.field);
  }
  const MainReflector& m = s.main;
  const Vec3 origin = ray.point;
  const Vec3 u = ray.direction;
  auto h = [&](double t) {
    const Implicit f = mainFunction(m, origin + t * u);
    return Slope{f.value, dot(f.gradient, u)};
  };
  const std::optional<double> t =
      h(0).value > 0 ? firstCrossing(h, 0.25 * m.focalLength, 1.0)
                     : std::nullopt;
  if (!t) {
    ray.fate = RayFate::kMissesMain;
    return ray;
  }
  const Vec3 p = origin + *t * u;
  const double rho = std::hypot(p.x, p.y);
  if (clip && !(rho >= m.rhoMin && rho <= m.rhoMax)) {
    ray.fate = RayFate::kMissesMain;
    return ray;
  }
  reflect(unit(mainFunction(m, p).gradient), ray.direction, ray.field);
  ray.path += *t;
  if (!(ray.direction.z > 0)) {
    ray.fate = RayFate::kMissesMain;
    return ray;
  }
  const double up = (s.apertureZ - p.z) / ray.direction.z;
  ray.point = p + up * ray.direction;
  ray.path += up;
  return ray;
}

}  // namespace ringfocus
