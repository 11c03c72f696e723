/*
 * Finds the axis offset that makes the rim ray and the axial ray equally long, then traces feed
 * rays over the ellipse and parabola which that offset fixes. The scan judges trial offsets by
 * pathResidual and hands a sign change to bisectAxisOffset; exactDesignAt turns the root into the
 * ExactDesign that the ray functions read. No state is kept between calls. The work is done in x,
 * y about the focal ring point, and results leave as z = y - innerEdgeY with rho = -(x + d) on the
 * subreflector and rho = x + d on the main reflector.
 */
#include "design/geometry/exact_design.h"

#include <algorithm>
#include <cmath>

#include "design/units.h"

namespace ringfocus {
namespace {

// The design half-plane of the path-length trace: the focal ring point O at
// the origin, y up toward the subreflector, the symmetry axis at x = -d, the
// main parabola y = x^2/(4F) - F with its focus at O.
struct Point {
  double x;
  double y;
};

double distance(Point p, Point q) { return std::hypot(p.x - q.x, p.y - q.y); }

// w is twice the x coordinate, so x^2/(4F) becomes w^2/(16F). With F = 8 and w = 20 the point is
// (10, 400/128 - 8) = (10, -4.875).
Point parabolaPoint(double w, double F) {
  return {w / 2.0, w * w / 16.0 / F - F};
}

// The points of the two traced rays for an axis offset d, as the dialog's
// trace places them.
struct TracePoints {
  Point outerRim;
  Point innerEdge;
  Point subRim;
  Point subVertex;
  Point feed;
};

// w1/2 and w2/2 are the x of the radii D/2 and Ds/2, measured from the ring point instead of the
// axis; w3/2 is how far the subreflector rim lies on the other side of it.
TracePoints tracePoints(const ExactInputs& in, double d) {
  const double w1 = in.mainDiameter - 2.0 * d;
  const double w2 = in.subDiameter - 2.0 * d;
  const double w3 = in.subDiameter + 2.0 * d;
  TracePoints t;
  t.outerRim = parabolaPoint(w1, in.focalLength);
  t.innerEdge = parabolaPoint(w2, in.focalLength);
  // The rim and the vertex are the main reflector points scaled through O by similar triangles, so
  // each reflected ray passes the focal ring point by construction. The divisions need d to differ
  // from D/2 (w1 = 0) and from Ds/2 (w2 = 0).
  t.subRim = {-(w3 / 2.0), -(w3 * t.outerRim.y / w1)};
  t.subVertex = {-d, -(d * 2.0 * t.innerEdge.y / w2)};
  t.feed = {-d,
            t.subRim.y - (in.subDiameter / 2.0) / std::tan(in.feedHalfAngle)};
  return t;
}

constexpr int kScanSteps = 10;
// Both tolerances are fractions of a design length, so the same design stops at the same relative
// precision in metres or millimetres.
constexpr double kOffsetTolerance = 1e-12;   // of Ds
constexpr double kResidualTolerance = 1e-9;  // of D

Point feedOf(const ExactDesign& g) {
  return {-g.axisOffset, g.feedHeight + g.innerEdgeY};
}

// The subreflector point of the feed ray at theta, in the trace's plane.
Point subPoint(const ExactDesign& g, double theta, double* pathFromFeed) {
  const Point feed = feedOf(g);
  const double ux = -std::sin(theta);
  const double uy = std::cos(theta);
  // |P - feed| + |P - O| = 2a with P = feed + r u solves to
  // r = (S^2 - C^2) / (2 (S - u.c)), c = O - feed.
  const double cx = -feed.x;
  const double cy = -feed.y;
  const double S = g.ellipse2a;
  const double C2 = cx * cx + cy * cy;
  // The denominator stays positive while S exceeds the distance between the foci, since u is a
  // unit vector and u.c cannot exceed |c|.
  const double r = (S * S - C2) / (2.0 * (S - (ux * cx + uy * cy)));
  if (pathFromFeed) *pathFromFeed = r;
  return {feed.x + r * ux, feed.y + r * uy};
}

}  // namespace

double feedHalfAngleOfFD(double effectiveFD) {
  return 2.0 * std::atan(1.0 / (4.0 * effectiveFD));
}

double pathResidual(const ExactInputs& in, double d) {
  const TracePoints t = tracePoints(in, d);
  double s = distance(t.feed, t.subRim);
  s = distance(t.subRim, t.outerRim) + s;
  s = (0.0 - t.outerRim.y) + s;
  s = s - distance(t.feed, t.subVertex);
  s = s - distance(t.subVertex, t.innerEdge);
  s = s - (0.0 - t.innerEdge.y);
  return s;
}

std::optional<double> bisectAxisOffset(const ExactInputs& in, double low,
                                       double high) {
  double fLow = pathResidual(in, low);
  const double fHigh = pathResidual(in, high);
  if (fLow == 0) return low;
  if (fHigh == 0) return high;
  // Written as a negation so that a NaN residual at either end is refused too.
  if (!(fLow * fHigh < 0)) return std::nullopt;
  const double tolerance = kOffsetTolerance * std::abs(in.subDiameter);
  for (int i = 0; i < 200 && std::abs(high - low) > tolerance; ++i) {
    const double mid = 0.5 * (low + high);
    const double fMid = pathResidual(in, mid);
    if (fMid == 0) {
      low = high = mid;
      break;
    }
    // Only the sign at the low end is compared, so the residual at high need not be kept up to
    // date.
    if ((fMid < 0) == (fLow < 0)) {
      low = mid;
      fLow = fMid;
    } else {
      high = mid;
    }
  }
  const double root = 0.5 * (low + high);
  const double residual = pathResidual(in, root);
  // A sign change alone does not prove a root: at a pole the interval closes just as well, but the
  // residual there stays large.
  if (!(std::abs(residual) < kResidualTolerance * std::abs(in.mainDiameter)))
    return std::nullopt;
  return root;
}

std::optional<double> solveExactAxisOffset(const ExactInputs& in) {
  const double f0 = pathResidual(in, 0.0);
  if (f0 == 0) return 0.0;
  const double step = in.subDiameter / 5.0;
  for (int k = 1; k <= kScanSteps; ++k) {
    const double trial = k * step;
    // The bracket starts at 0, not at the previous trial. For Ds = 3 the step is 0.6, and a root
    // at 0.2717 is bracketed by [0, 0.6] at k = 1.
    if (f0 * pathResidual(in, trial) < 0)
      return bisectAxisOffset(in, 0.0, trial);
  }
  return std::nullopt;
}

// The ellipse constant is taken from the rim ray alone. The vertex point lies on the same ellipse
// only when d solves the path-length condition, so any other d gives heights that do not belong to
// one surface.
ExactDesign exactDesignAt(const ExactInputs& in, double d) {
  const TracePoints t = tracePoints(in, d);
  const Point origin{0.0, 0.0};
  ExactDesign g{};
  g.inputs = in;
  g.axisOffset = d;
  g.innerEdgeY = t.innerEdge.y;
  g.feedHeight = t.feed.y - t.innerEdge.y;
  g.subVertexHeight = t.subVertex.y - t.innerEdge.y;
  g.focalPlaneHeight = -t.innerEdge.y;
  g.ellipse2a = distance(t.feed, t.subRim) + distance(t.subRim, origin);
  g.feedToRing = distance(t.feed, origin);
  g.eccentricity = g.feedToRing / g.ellipse2a;
  g.axisTilt = std::atan2(d, -t.feed.y);
  g.outerRimAngle = std::atan2(t.outerRim.x, -t.outerRim.y);
  g.innerEdgeAngle = std::atan2(t.innerEdge.x, -t.innerEdge.y);
  g.mainDepth = t.outerRim.y - t.innerEdge.y;
  g.subRimHeight = t.subRim.y - t.innerEdge.y;
  return g;
}

std::optional<ExactDesign> solveExactDesign(const ExactInputs& in) {
  const std::optional<double> d = solveExactAxisOffset(in);
  if (!d) return std::nullopt;
  return exactDesignAt(in, *d);
}

MeridianPoint mainReflectorAt(const ExactDesign& g, double rho) {
  const double F = g.inputs.focalLength;
  const double x = rho - g.axisOffset;
  const double y = x * x / (4.0 * F) - F;
  // Gradient of y - x^2/(4F): (-x/(2F), 1), toward the focus side.
  const double nx = -x / (2.0 * F);
  const double norm = std::hypot(nx, 1.0);
  return {rho, y - g.innerEdgeY, nx / norm, 1.0 / norm};
}

SubreflectorHit subreflectorAt(const ExactDesign& g, double theta) {
  double r = 0;
  const Point p = subPoint(g, theta, &r);
  const Point feed = feedOf(g);
  // The normal bisects the directions to the two foci, toward the feed.
  const double ax = (feed.x - p.x) / r;
  const double ay = (feed.y - p.y) / r;
  const double toRing = std::hypot(p.x, p.y);
  const double bx = -p.x / toRing;
  const double by = -p.y / toRing;
  const double nx = ax + bx;
  const double ny = ay + by;
  const double norm = std::hypot(nx, ny);
  // rho grows toward -x in this half-plane.
  return {{-(p.x + g.axisOffset), p.y - g.innerEdgeY, -nx / norm, ny / norm},
          r};
}

SurfaceResidual subreflectorResidual(const ExactDesign& g, double rho,
                                     double z) {
  const double az = z - g.feedHeight;
  const double la = std::hypot(rho, az);
  // The ring point lies across the axis at -d, hence the plus sign. The gradient is the sum of the
  // unit vectors pointing away from the two foci.
  const double br = rho + g.axisOffset;
  const double bz = z - g.focalPlaneHeight;
  const double lb = std::hypot(br, bz);
  return {la + lb - g.ellipse2a, rho / la + br / lb, az / la + bz / lb};
}

MainHit mainHitOfFeedRay(const ExactDesign& g, double theta) {
  const Point p = subPoint(g, theta, nullptr);
  const double length = std::hypot(p.x, p.y);
  const double vx = -p.x / length;
  const double vy = -p.y / length;
  const double psi = std::atan2(vx, -vy);
  const double F = g.inputs.focalLength;
  // Polar form of the parabola about its focus: psi = 0 gives F, psi = 90 degrees gives 2F.
  const double fromFocus = 2.0 * F / (1.0 + std::cos(psi));
  const double rho = fromFocus * std::sin(psi) + g.axisOffset;
  MainHit hit;
  hit.point = mainReflectorAt(g, rho);
  hit.psi = psi;
  // Distance along the ray to x = -d, the axis. At theta = 0 the ray starts on the axis, so t is 0
  // and the crossing is the subreflector vertex.
  const double t = (-g.axisOffset - p.x) / vx;
  hit.axisCrossingZ = p.y + t * vy - g.innerEdgeY;
  return hit;
}

double apertureRadiusOf(const ExactDesign& g, double theta) {
  return mainHitOfFeedRay(g, theta).point.rho;
}

double apertureRadiusSlope(const ExactDesign& g, double theta) {
  // The step follows the half-angle but never falls below 1e-8 rad. At theta = 0 one sample has a
  // negative angle, which the ray formulas accept.
  const double h = 1e-5 * std::max(g.inputs.feedHalfAngle, 1e-3);
  return (apertureRadiusOf(g, theta + h) - apertureRadiusOf(g, theta - h)) /
         (2.0 * h);
}

ApertureRay apertureRayOf(const ExactDesign& g, double theta) {
  const Point feed = feedOf(g);
  const double ux = -std::sin(theta);
  const double uy = std::cos(theta);
  const double dux = -uy;  // du/dtheta
  const double duy = ux;
  const double cx = -feed.x;
  const double cy = -feed.y;
  const double S = g.ellipse2a;
  const double C2 = cx * cx + cy * cy;
  const double denominator = S - (ux * cx + uy * cy);
  const double r = (S * S - C2) / (2.0 * denominator);
  // Only the denominator of r depends on theta, and its derivative is -(du.c), which gives this
  // quotient.
  const double dr = r * (dux * cx + duy * cy) / denominator;
  const double px = feed.x + r * ux;
  const double py = feed.y + r * uy;
  const double dpx = dr * ux + r * dux;
  const double dpy = dr * uy + r * duy;
  // psi = atan2(-px, py), the reflected ray's angle from -z at the ring.
  const double psi = std::atan2(-px, py);
  const double dpsi = (px * dpy - py * dpx) / (px * px + py * py);
  const double fromFocus = 2.0 * g.inputs.focalLength / (1.0 + std::cos(psi));
  // The distance from the focus serves twice: rho = 2F tan(psi/2) + d has the derivative 2F/(1 +
  // cos psi) with respect to psi, which is fromFocus itself.
  return {fromFocus * std::sin(psi) + g.axisOffset, fromFocus * dpsi};
}

double subreflectorHeightAt(const ExactDesign& g, double rho) {
  if (rho <= 0) return g.subVertexHeight;
  double low = 0.0;
  double high = g.inputs.feedHalfAngle;
  const double limit = 0.999 * kPiDouble;
  // A radius beyond the rim needs a wider angle than the half-angle, so the upper end grows by
  // half until it covers rho or reaches the limit just short of pi. The halving below relies on
  // rho growing with theta.
  while (subreflectorAt(g, high).point.rho < rho && high < limit)
    high = std::min(limit, high * 1.5);
  for (int i = 0; i < 100; ++i) {
    const double mid = 0.5 * (low + high);
    if (subreflectorAt(g, mid).point.rho < rho)
      low = mid;
    else
      high = mid;
  }
  return subreflectorAt(g, 0.5 * (low + high)).point.z;
}

// The ellipse gives 2a from the feed to the ring point. From there a parabola point Q has |OQ| - y
// = 2F: for F = 8 and Q = (10, -4.875) that is 11.125 + 4.875 = 16.
double totalPathLength(const ExactDesign& g) {
  return g.ellipse2a + 2.0 * g.inputs.focalLength;
}

}  // namespace ringfocus
