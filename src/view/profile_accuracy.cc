#include "view/profile_accuracy.h"

#include <algorithm>
#include <cmath>

#include "design/geometry/sub_profile.h"
#include "design/profile/reflector_height.h"
#include "design/units.h"

namespace ringfocus::view {
namespace {

constexpr int kSamplesPerInterval = 8;  // spline samples between two knots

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
};

Ellipse ellipseOf(const DesignState& s) {
  const double e = s.eccentricity;
  return {e, e * static_cast<double>(s.polarScale), s.axisTilt,
          static_cast<double>(s.innerEdgeDepth) -
              std::cos(static_cast<double>(s.axisTilt)) * s.ellipse2c};
}

}  // namespace

ProfileAccuracy profileAccuracy(const DesignState& s) {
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
  for (double t = 0; t < limit; t += step / 8) {
    if (ellipse.radius(t + step / 8) < ellipse.radius(t)) {
      limit = t + step / 8;
      break;
    }
  }
  for (int i = 0; i < last; ++i) {
    out.knotError = std::max(
        out.knotError, std::fabs(p.y[i] - ellipse.heightAt(p.x[i], limit)));
  }
  for (int i = 0; i + 1 < last; ++i) {
    for (int k = 1; k < kSamplesPerInterval; ++k) {
      const double f = static_cast<double>(k) / kSamplesPerInterval;
      const float r = static_cast<float>(p.x[i] + f * (p.x[i + 1] - p.x[i]));
      out.splineError = std::max(
          out.splineError,
          std::fabs(subreflectorHeight(s, r) - ellipse.heightAt(r, limit)));
    }
  }
  return out;
}

}  // namespace ringfocus::view
