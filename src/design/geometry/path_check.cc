#include "design/geometry/path_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ringfocus {
namespace {

struct Vec {
  double x, y;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double length(Vec a) { return std::hypot(a.x, a.y); }
Vec unit(Vec a) { return (1 / length(a)) * a; }

// Mirror image of direction v in a surface of normal n.
Vec reflect(Vec v, Vec n) {
  const Vec u = unit(n);
  return v - (2 * dot(v, u)) * u;
}

// The design's surfaces in the feed's frame: x along the axis towards the
// subreflector, y across it, the focal ring point at y = d.
struct Surfaces {
  double e, semiLatus, alpha;  // ellipse about the feed
  Vec farFocus;                // the ellipse's other focus
  double F;                    // paraboloid: focal length,
  Vec ring;                    // focus on the focal ring
};

Surfaces surfaces(const SolvedGeometry& s) {
  Surfaces g{};
  g.e = s.eccentricity;
  g.semiLatus = g.e * static_cast<double>(s.polarScale);
  g.alpha = s.axisTilt;
  const double a = g.semiLatus / (1 - g.e * g.e);
  const double c2 = 2 * a * g.e;
  g.farFocus = {c2 * std::cos(g.alpha), c2 * std::sin(g.alpha)};
  g.F = s.focalLength;
  g.ring = {static_cast<double>(s.innerEdgeDepth) - s.mainVertexToFeed,
            s.axisOffset};
  return g;
}

// Nearest positive t at which p + t v meets the paraboloid
// x = ring.x - F + (y - ring.y)^2 / (4F); NaN when it does not.
double hitParaboloid(const Surfaces& g, Vec p, Vec v) {
  const double k = 1 / (4 * g.F);
  const double py = p.y - g.ring.y;
  const double qa = k * v.y * v.y;
  const double qb = 2 * k * v.y * py - v.x;
  const double qc = k * py * py - (p.x - (g.ring.x - g.F));
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(qa) < 1e-15 * std::fabs(qb)) {
    const double t = -qc / qb;
    return t > 0 ? t : kNaN;
  }
  const double disc = qb * qb - 4 * qa * qc;
  if (!(disc >= 0)) return kNaN;
  // Roots in the form that avoids cancellation.
  const double q = -0.5 * (qb + std::copysign(std::sqrt(disc), qb));
  double t1 = q / qa, t2 = qc / q;
  if (t1 > t2) std::swap(t1, t2);
  if (t1 > 0) return t1;
  return t2 > 0 ? t2 : kNaN;
}

}  // namespace

PathCheck checkPathLengths(const SolvedGeometry& geometry, int rays) {
  const Surfaces g = surfaces(geometry);
  const double thetaE = geometry.feedHalfAngle;
  PathCheck check;
  check.rays = rays;
  check.complete = true;
  check.shortestPath = check.innermostRadius = HUGE_VAL;
  check.longestPath = check.outermostRadius = -HUGE_VAL;
  for (int i = 0; i < rays; ++i) {
    const double theta = thetaE * i / (rays - 1);
    // Feed ray beyond the axis; the polar equation of the ellipse about
    // the focus at the feed gives where it meets the subreflector.
    const Vec v0{std::cos(theta), -std::sin(theta)};
    const double rho = g.semiLatus / (1 - g.e * std::cos(theta + g.alpha));
    const Vec sub = rho * v0;
    // The ellipse's normal bisects the lines to its foci.
    const Vec v1 = reflect(v0, unit(sub) + unit(sub - g.farFocus));
    const double t = hitParaboloid(g, sub, v1);
    const Vec main = sub + t * v1;
    const Vec v2 = reflect(v1, Vec{-1, (main.y - g.ring.y) / (2 * g.F)});
    // Along the exit ray to the focal plane, on whichever side it lies.
    const double toPlane = (g.ring.x - main.x) / v2.x;
    const double radius = main.y + toPlane * v2.y;
    const double path = rho + t + std::fabs(toPlane);
    const double exitAngle = std::atan2(std::fabs(v2.y), v2.x);
    if (!std::isfinite(path) || !std::isfinite(radius) ||
        !std::isfinite(exitAngle) || !(rho > 0)) {
      check.complete = false;
      continue;
    }
    check.shortestPath = std::min(check.shortestPath, path);
    check.longestPath = std::max(check.longestPath, path);
    check.largestExitAngle = std::max(check.largestExitAngle, exitAngle);
    check.innermostRadius = std::min(check.innermostRadius, radius);
    check.outermostRadius = std::max(check.outermostRadius, radius);
  }
  return check;
}

}  // namespace ringfocus
