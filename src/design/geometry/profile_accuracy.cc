#include "design/geometry/profile_accuracy.h"

#include <algorithm>
#include <cmath>

#include "design/geometry/reflector_height.h"
#include "design/geometry/sub_profile.h"
#include "design/profile/spline_table.h"
#include "design/units.h"

namespace ringfocus {
namespace {

// The ellipse about the feed in the profile's terms: at feed angle theta
// from the axis, the radius and the height above the main-vertex plane.
struct Ellipse {
  double e, semiLatus, alpha, heightOffset;

  double rho(double theta) const {
    return semiLatus / (1 - e * std::cos(theta + alpha));
  }
  double radius(double theta) const { return std::sin(theta) * rho(theta); }
  double height(double theta) const {
    return rho(theta) * std::cos(theta) + heightOffset;
  }
  // The height at radius r, for r reached by the angles in [0, limit] on
  // which the radius grows; by bisection on the angle.
  double heightAt(double r, double limit) const {
    double lo = 0, hi = limit;
    for (int i = 0; i < 100 && hi - lo > 1e-15; ++i) {
      const double mid = (lo + hi) / 2;
      (radius(mid) < r ? lo : hi) = mid;
    }
    return height((lo + hi) / 2);
  }
  // The same from a guess near the answer: Newton's steps on the radius,
  // kept inside the bracket that each step narrows, bisecting where a step
  // would leave it. A few steps where the bisection takes fifty.
  double heightNear(double r, double guess, double limit) const {
    double lo = 0, hi = limit;
    double t = std::clamp(guess, lo, hi);
    for (int i = 0; i < 100 && hi - lo > 1e-15; ++i) {
      const double f = radius(t) - r;
      if (f == 0) break;
      (f < 0 ? lo : hi) = t;
      const double c = std::cos(t + alpha);
      const double q = 1 - e * c;
      const double slope = std::cos(t) * rho(t) - std::sin(t) * semiLatus * e *
                                                      std::sin(t + alpha) /
                                                      (q * q);
      double next = slope != 0 ? t - f / slope : (lo + hi) / 2;
      if (!(next > lo && next < hi)) next = (lo + hi) / 2;
      if (std::fabs(next - t) <= 1e-15) {
        t = next;
        break;
      }
      t = next;
    }
    return height(t);
  }
};

Ellipse ellipseOf(const SolvedGeometry& s) {
  const double e = s.eccentricity;
  return {e, e * static_cast<double>(s.polarScale), s.axisTilt,
          static_cast<double>(s.innerEdgeDepth) -
              std::cos(static_cast<double>(s.axisTilt)) * s.ellipse2c};
}

}  // namespace

ProfileAccuracy profileAccuracy(const SolvedGeometry& s,
                                int samplesPerInterval) {
  ProfileAccuracy out;
  const SplineTable& p = s.subProfile;
  const Ellipse ellipse = ellipseOf(s);
  // The knots' feed angles, as the profile steps them: 400 steps span the
  // full subtended angle.
  const double step = 2.0 * s.feedHalfAngle / 400.0;
  int last = std::min(kRimProfilePoint, p.n);  // knots compared, 1-based
  for (int i = 1; i < p.n; ++i) {
    if (p.x[i] < p.x[i - 1]) {
      out.fold =
          ProfileFold{i + 1, p.x[i - 1], (i - 1) * step * 180 / kPiDouble,
                      i + 1 <= kRimProfilePoint};
      last = std::min(last, i);
      break;
    }
  }
  // The angle at which the exact radius stops growing bounds the search.
  double limit = (last - 1) * step * 1.001 + 1e-9;
  // (by eighths of a step; by whole steps for the knots alone, whose
  // Newton steps start at each knot's own angle)
  const double walk = samplesPerInterval > 1 ? step / 8 : step;
  for (double t = 0; t < limit; t += walk) {
    if (ellipse.radius(t + walk) < ellipse.radius(t)) {
      limit = t + walk;
      break;
    }
  }
  for (int i = 0; i < last; ++i) {
    const double exact = samplesPerInterval > 1
                             ? ellipse.heightAt(p.x[i], limit)
                             : ellipse.heightNear(p.x[i], i * step, limit);
    out.knotError = std::max(out.knotError, std::fabs(p.y[i] - exact));
  }
  for (int i = 0; i + 1 < last; ++i) {
    for (int k = 1; k < samplesPerInterval; ++k) {
      const double f = static_cast<double>(k) / samplesPerInterval;
      const float r = static_cast<float>(p.x[i] + f * (p.x[i + 1] - p.x[i]));
      out.splineError = std::max(
          out.splineError,
          std::fabs(subreflectorHeight(s, r) - ellipse.heightAt(r, limit)));
    }
  }
  return out;
}

}  // namespace ringfocus
