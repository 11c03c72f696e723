#include "design/noise/antenna_temperature.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "design/numeric/gauss_legendre.h"

namespace ringfocus {
namespace {

constexpr double kPi = std::numbers::pi;

// The azimuth integrals over one side (0 <= phi <= pi) of the brightness on
// the cone at theta from a beam axis at elevation e, for the two terms of
// the pattern: I0 = int T dphi, I2 = int T cos 2phi dphi, split into the sky
// and the ground.
struct ConeIntegrals {
  double sky0 = 0, sky2 = 0, ground0 = 0, ground2 = 0;
};

class ConeRule {
 public:
  ConeRule(int points) {
    QuadratureRule rule = gaussLegendre(points);
    nodes_ = std::move(rule.nodes);
    weights_ = std::move(rule.weights);
  }

  // sin(el) = a cos(phi) + b on the cone, a = sin(theta) cos(e),
  // b = cos(theta) sin(e); the sky is where it is positive, phi < phi0.
  ConeIntegrals integrals(double a, double b, const NoiseWorld& world) const {
    double phi0 = 0;
    if (b >= a) {
      phi0 = kPi;  // the whole cone is above the horizon
    } else if (-b < a) {
      phi0 = std::acos(-b / a);
    }
    ConeIntegrals c;
    if (std::fabs(a) + std::fabs(b) < 1e-12) {
      // The cone is the horizon itself (the beam at the zenith, theta 90
      // degrees), where the brightness steps from the ground to the sky: a
      // sample there takes the mean of the two.
      const double sky =
          world.sky.brightness(std::numeric_limits<double>::min());
      c.sky0 = 0.5 * kPi * sky;
      c.ground0 = 0.5 * kPi * world.groundK;
      return c;
    }
    // phi = phi0 t (2 - t): the points crowd toward phi0, where the sky's
    // brightness rises steeply to the horizon.
    for (std::size_t j = 0; j < nodes_.size() && phi0 > 0; ++j) {
      const double t = 0.5 * (nodes_[j] + 1);
      const double phi = phi0 * t * (2 - t);
      const double dphi = phi0 * (2 - 2 * t) * 0.5 * weights_[j];
      const double sinEl = a * std::cos(phi) + b;
      if (sinEl <= 0) continue;  // rounding at the horizon's own point
      const double tb = world.sky.brightness(std::min(sinEl, 1.0)) * dphi;
      c.sky0 += tb;
      c.sky2 += tb * std::cos(2 * phi);
    }
    // The ground over phi0..pi, exactly.
    c.ground0 = world.groundK * (kPi - phi0);
    c.ground2 = -world.groundK * 0.5 * std::sin(2 * phi0);
    return c;
  }

 private:
  std::vector<double> nodes_, weights_;
};

bool usable(const PowerCuts& p, std::span<const NoiseRegion> regionOf) {
  const std::size_t n = p.thetaDeg.size();
  if (n < 2 || p.eGain.size() != n || p.hGain.size() != n) return false;
  if (!regionOf.empty() && regionOf.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!(p.eGain[i] >= 0 && p.hGain[i] >= 0) || !std::isfinite(p.eGain[i]) ||
        !std::isfinite(p.hGain[i]))
      return false;
    if (i > 0 && !(p.thetaDeg[i] > p.thetaDeg[i - 1])) return false;
    if (!regionOf.empty() &&
        static_cast<std::size_t>(regionOf[i]) >= kNoiseRegions)
      return false;
  }
  if (!(p.thetaDeg.front() >= 0 && p.thetaDeg.back() <= 180)) return false;
  return true;
}

}  // namespace

AntennaTemperature antennaTemperature(const PowerCuts& pattern,
                                      std::span<const NoiseRegion> regionOf,
                                      double elevationDeg, EPlane ePlane,
                                      const NoiseWorld& world,
                                      int skyArcPoints) {
  AntennaTemperature result;
  if (!usable(pattern, regionOf) || skyArcPoints < 1 ||
      skyArcPoints > kMostSkyArcPoints) {
    result.kelvin = std::numeric_limits<double>::quiet_NaN();
    return result;
  }
  const ConeRule rule(skyArcPoints);
  const double e = elevationDeg * (kPi / 180);
  const double sinE = std::sin(e), cosE = std::cos(e);
  // With the E-plane across the vertical plane, phi runs from the H-plane:
  // the pattern's cos 2phi term changes sign.
  const double bSign = ePlane == EPlane::vertical ? 1.0 : -1.0;
  const std::size_t n = pattern.thetaDeg.size();
  double power = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double theta = pattern.thetaDeg[i] * (kPi / 180);
    // Trapezoidal weight of the sample in theta, times sin(theta).
    const double lo = pattern.thetaDeg[i > 0 ? i - 1 : i] * (kPi / 180);
    const double hi = pattern.thetaDeg[i + 1 < n ? i + 1 : i] * (kPi / 180);
    const double w = 0.5 * (hi - lo) * std::sin(theta);
    const double A = 0.5 * (pattern.eGain[i] + pattern.hGain[i]);
    const double B = bSign * 0.5 * (pattern.eGain[i] - pattern.hGain[i]);
    const ConeIntegrals c =
        rule.integrals(std::sin(theta) * cosE, std::cos(theta) * sinE, world);
    // Both sides of the cone, phi and -phi.
    const double sky = 2 * w * (A * c.sky0 + B * c.sky2);
    const double ground = 2 * w * (A * c.ground0 + B * c.ground2);
    const double share = 2 * kPi * w * A;
    RegionTemperature& r = result.regions[static_cast<std::size_t>(
        regionOf.empty() ? NoiseRegion::mainBeam : regionOf[i])];
    r.skyK += sky;
    r.groundK += ground;
    r.power += share;
    power += share;
  }
  if (!(power > 0)) {
    result.kelvin = std::numeric_limits<double>::quiet_NaN();
    return result;
  }
  for (RegionTemperature& r : result.regions) {
    r.skyK /= power;
    r.groundK /= power;
    r.power /= power;
    result.skyK += r.skyK;
    result.groundK += r.groundK;
  }
  result.kelvin = result.skyK + result.groundK;
  return result;
}

}  // namespace ringfocus
