/*
 * Traces a fan of feed rays over an exactly solved design, keeps the worst case of the fan, and
 * turns those figures into hazard flags. Single-precision designs are first widened to double and
 * solved again, then go through the same ray loop. Measuring is kept apart from judging, so one
 * clearance can be tested against several aperture radii. The horn estimates at the end stand
 * alone and can supply such a radius.
 */
#include "design/geometry/feed_clearance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "design/units.h"

namespace ringfocus {
namespace {

// Where the segment from (ax, az) to (bx, bz) meets the height z, as the
// distance from the axis; infinity when it does not reach that height.
double radiusAtHeight(double z, double ax, double az, double bx, double bz) {
  // A positive product means both ends lie strictly on one side of z; an end exactly at z still
  // counts as meeting it. Level segments are excluded because the division below would be by zero.
  if ((az - z) * (bz - z) > 0 || az == bz) {
    return std::numeric_limits<double>::infinity();
  }
  // From (1, 4) to (-3, 0) at z = 2, t is 0.5 and the signed offset -1, so the distance is 1.
  const double t = (z - az) / (bz - az);
  return std::fabs(ax + t * (bx - ax));
}

}  // namespace

FeedClearance feedClearance(const ExactDesign& g, int rays,
                            double apertureAhead) {
  const double plane = g.feedHeight + apertureAhead;
  FeedClearance out;
  out.feedHalfAngle = g.inputs.feedHalfAngle;
  out.lowestCrossing = std::numeric_limits<double>::infinity();
  out.passRadius = std::numeric_limits<double>::infinity();
  // One ray would make the divisor rays - 1 zero in the angle below.
  rays = std::max(rays, 2);
  for (int i = 0; i < rays; ++i) {
    const double theta = g.inputs.feedHalfAngle * i / (rays - 1);
    const MeridianPoint sub = subreflectorAt(g, theta).point;
    const MainHit main = mainHitOfFeedRay(g, theta);
    out.lowestCrossing =
        std::min(out.lowestCrossing, main.axisCrossingZ - plane);
    // In the meridian plane of the ray, the main reflector point lies on
    // the far side of the axis.
    out.passRadius = std::min(
        out.passRadius,
        radiusAtHeight(plane, sub.rho, sub.z, -main.point.rho, main.point.z));
  }
  return out;
}

std::optional<FeedClearance> feedClearanceOf(const SolvedGeometry& s, int rays,
                                             double apertureAhead) {
  const ExactInputs inputs{s.focalLength, s.mainDiameter, s.subDiameter,
                           feedHalfAngleOfFD(s.effectiveFD)};
  if (!std::isfinite(inputs.focalLength) ||
      !std::isfinite(inputs.mainDiameter) ||
      !std::isfinite(inputs.subDiameter) ||
      !std::isfinite(inputs.feedHalfAngle)) {
    return std::nullopt;
  }
  const std::optional<ExactDesign> design = solveExactDesign(inputs);
  if (!design) return std::nullopt;
  return feedClearance(*design, rays, apertureAhead);
}

FeedHazard FeedHazards::first() const {
  // The order of these tests is the precedence when several flags are set.
  if (insideSubreflector) return FeedHazard::kInsideSubreflector;
  if (raysThroughFeed) return FeedHazard::kRaysThroughFeed;
  if (raysNearFeed) return FeedHazard::kRaysNearFeed;
  return FeedHazard::kNone;
}

FeedHazards feedHazards(const FeedClearance& c,
                        std::optional<double> apertureRadius) {
  FeedHazards out;
  out.insideSubreflector = c.feedHalfAngle > kPiDouble / 2;
  out.raysThroughFeed = c.lowestCrossing < 0;
  // An unknown aperture leaves this false, as does an infinite passRadius.
  out.raysNearFeed = apertureRadius && c.passRadius < *apertureRadius;
  return out;
}

FeedHazard feedHazard(const FeedClearance& c,
                      std::optional<double> apertureRadius) {
  return feedHazards(c, apertureRadius).first();
}

std::optional<double> hornRadiusOfWidth(double theta0, double wavelength) {
  // The negated comparisons also reject NaN, which a plain theta0 <= 0 would let through.
  if (!(theta0 > 0) || !std::isfinite(theta0) || !(wavelength > 0) ||
      !std::isfinite(wavelength)) {
    return std::nullopt;
  }
  return wavelength / (kPiDouble * theta0) / kHornWaistOfRadius;
}

std::optional<double> hornRadiusOfBeam(double halfAngle, double levelDb,
                                       double wavelength) {
  // An infinite halfAngle or a bad wavelength is left for hornRadiusOfWidth to refuse.
  if (!(halfAngle > 0) || !(levelDb > 0) || !std::isfinite(levelDb)) {
    return std::nullopt;
  }
  // About 8.686; 10 dB down at 3 degrees thus gives theta0 = 3 sqrt(0.8686), about 2.80 degrees.
  const double dbPerNeper2 = 20.0 * std::numbers::log10e;  // 10 log10(e^2)
  return hornRadiusOfWidth(halfAngle * std::sqrt(dbPerNeper2 / levelDb),
                           wavelength);
}

FeedHazards feedHazardsOf(const SolvedGeometry& geometry,
                          std::optional<double> apertureRadius, int rays,
                          double apertureAhead) {
  const std::optional<FeedClearance> c =
      feedClearanceOf(geometry, rays, apertureAhead);
  // An unsolved geometry reads the same as a clear one here; feedClearanceOf tells them apart.
  return c ? feedHazards(*c, apertureRadius) : FeedHazards{};
}

FeedHazard feedHazardOf(const SolvedGeometry& geometry,
                        std::optional<double> apertureRadius) {
  return feedHazardsOf(geometry, apertureRadius).first();
}

}  // namespace ringfocus
