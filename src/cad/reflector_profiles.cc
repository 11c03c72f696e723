#include "cad/reflector_profiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "design/units.h"

namespace ringfocus {
namespace {

constexpr int kFitSamples = 2048;
constexpr int kLargestProfileSegments = 1 << 20;

bool finite(const ExactDesign& g) {
  for (double v :
       {g.axisOffset, g.innerEdgeY, g.feedHeight, g.subVertexHeight,
        g.ellipse2a, g.mainDepth, g.subRimHeight, g.inputs.focalLength,
        g.inputs.mainDiameter, g.inputs.subDiameter, g.inputs.feedHalfAngle}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// Where the lines through a and b along the tangents of the curve (normals
// na and nb turned a quarter) meet; nothing when they are parallel.
std::optional<ProfilePoint> tangentsMeet(const MeridianPoint& a,
                                         const MeridianPoint& b) {
  const double ta_r = -a.normalZ, ta_z = a.normalRho;
  const double tb_r = -b.normalZ, tb_z = b.normalRho;
  // a + s ta = b + t tb, by Cramer's rule.
  const double det = ta_r * -tb_z - ta_z * -tb_r;
  if (!(std::abs(det) > 1e-12)) return std::nullopt;
  const double dr = b.rho - a.rho, dz = b.z - a.z;
  const double s = (dr * -tb_z - dz * -tb_r) / det;
  return ProfilePoint{a.rho + s * ta_r, a.z + s * ta_z};
}

double cross(ProfilePoint o, ProfilePoint a, ProfilePoint b) {
  return (a.rho - o.rho) * (b.z - o.z) - (a.z - o.z) * (b.rho - o.rho);
}

// The weight of the middle pole that puts C(1/2) on the curve: the curve
// crosses the line from the chord's middle M to P1 at S, and w = |MS|/|SP1|.
// `at` gives the exact curve at a parameter in [0, 1] from P0 to P2.
template <class Curve>
std::optional<double> shoulderWeight(const std::array<ProfilePoint, 3>& p,
                                     Curve at) {
  const ProfilePoint m{0.5 * (p[0].rho + p[2].rho), 0.5 * (p[0].z + p[2].z)};
  double low = 0.0, high = 1.0;
  const double fLow = cross(m, p[1], at(low));
  if (!(fLow * cross(m, p[1], at(high)) < 0)) return std::nullopt;
  for (int i = 0; i < 200 && high - low > 1e-16; ++i) {
    const double mid = 0.5 * (low + high);
    if ((cross(m, p[1], at(mid)) < 0) == (fLow < 0))
      low = mid;
    else
      high = mid;
  }
  const ProfilePoint s = at(0.5 * (low + high));
  const double toS = std::hypot(s.rho - m.rho, s.z - m.z);
  const double beyond = std::hypot(p[1].rho - s.rho, p[1].z - s.z);
  if (!(beyond > 0)) return std::nullopt;
  return toS / beyond;
}

ProfilePoint asPoint(const MeridianPoint& p) { return {p.rho, p.z}; }

double fitErrorOf(const ExactDesign& g, const ReflectorSolid& solid) {
  double largest = 0;
  for (int i = 0; i <= kFitSamples; ++i) {
    const ProfilePoint p = pointOf(solid.front, double(i) / kFitSamples);
    const double miss = std::abs(p.z - exactHeightAt(g, solid.which, p.rho));
    largest = std::max(largest, miss);
  }
  return largest;
}

}  // namespace

ProfilePoint pointOf(const ConicArc& arc, double u) {
  const double b0 = (1 - u) * (1 - u);
  const double b1 = 2 * arc.weight * u * (1 - u);
  const double b2 = u * u;
  const double sum = b0 + b1 + b2;
  const auto& p = arc.poles;
  return {(b0 * p[0].rho + b1 * p[1].rho + b2 * p[2].rho) / sum,
          (b0 * p[0].z + b1 * p[1].z + b2 * p[2].z) / sum};
}

double defaultThickness(const ExactDesign& g) {
  return g.inputs.mainDiameter / 200.0;
}

std::string statedFitErrorText(const CadModel& model) {
  const double value =
      std::max(model.fitError, 1e-12 * model.design.inputs.mainDiameter);
  const double scale = std::pow(10.0, std::floor(std::log10(value)));
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.0e",
                std::ceil(value / scale) * scale);
  return digits;
}

double exactHeightAt(const ExactDesign& g, Reflector which, double rho) {
  return which == Reflector::kMain ? mainReflectorAt(g, rho).z
                                   : subreflectorHeightAt(g, rho);
}

std::optional<CadModel> cadModel(const ExactDesign& g, double thickness) {
  if (!finite(g) || !(thickness > 0) || !std::isfinite(thickness))
    return std::nullopt;
  // The main reflector is the ring between the diameters, the subreflector
  // seen by the feed between the axis and its rim.
  const ExactInputs& in = g.inputs;
  if (!(in.subDiameter > 0 && in.subDiameter < in.mainDiameter &&
        in.focalLength > 0 && in.feedHalfAngle > 0 &&
        in.feedHalfAngle < kPiDouble / 2))
    return std::nullopt;
  CadModel model{};
  model.design = g;
  model.thickness = thickness;
  model.feedHeight = g.feedHeight;

  // The main reflector: a parabola in rho, so the Bezier with P1 at the
  // tangents' meeting point and weight 1 is the curve itself.
  const MeridianPoint inner = mainReflectorAt(g, g.inputs.subDiameter / 2);
  const MeridianPoint outer = mainReflectorAt(g, g.inputs.mainDiameter / 2);
  const auto mainMiddle = tangentsMeet(inner, outer);
  if (!mainMiddle) return std::nullopt;
  model.main = {Reflector::kMain,
                {{asPoint(inner), *mainMiddle, asPoint(outer)}, 1.0},
                inner.rho,
                outer.rho,
                -thickness};

  // The subreflector: an ellipse arc from the axis (feed angle 0) to the
  // rim (the feed half-angle).
  const double half = g.inputs.feedHalfAngle;
  const MeridianPoint vertex = subreflectorAt(g, 0.0).point;
  const MeridianPoint rim = subreflectorAt(g, half).point;
  const auto subMiddle = tangentsMeet(vertex, rim);
  if (!subMiddle) return std::nullopt;
  const std::array<ProfilePoint, 3> poles{ProfilePoint{0.0, vertex.z},
                                          *subMiddle, asPoint(rim)};
  const auto weight = shoulderWeight(poles, [&](double u) {
    const ProfilePoint p = asPoint(subreflectorAt(g, u * half).point);
    return u == 0 ? ProfilePoint{0.0, p.z} : p;
  });
  if (!weight || !std::isfinite(*weight) || !(*weight > 0)) return std::nullopt;
  if (!(rim.rho > 0)) return std::nullopt;
  model.sub = {Reflector::kSub, {poles, *weight}, 0.0, rim.rho, thickness};

  model.fitError =
      std::max(fitErrorOf(g, model.main), fitErrorOf(g, model.sub));
  if (!std::isfinite(model.fitError)) return std::nullopt;
  return model;
}

std::vector<ProfilePoint> exactProfile(const ExactDesign& g, Reflector which,
                                       double tolerance) {
  const double half = g.inputs.feedHalfAngle;
  const double r1 = g.inputs.subDiameter / 2, r2 = g.inputs.mainDiameter / 2;
  auto at = [&](double u) {
    if (which == Reflector::kMain) {
      const double rho = u == 1 ? r2 : r1 + u * (r2 - r1);
      return asPoint(mainReflectorAt(g, rho));
    }
    const ProfilePoint p = asPoint(subreflectorAt(g, u * half).point);
    return u == 0 ? ProfilePoint{0.0, p.z} : p;
  };
  for (int n = 8;; n *= 2) {
    std::vector<ProfilePoint> points;
    points.reserve(n + 1);
    for (int i = 0; i <= n; ++i) points.push_back(at(double(i) / n));
    double sag = 0;
    for (int i = 0; i < n; ++i) {
      const ProfilePoint a = points[i], b = points[i + 1];
      const ProfilePoint m = at((i + 0.5) / n);
      const double chord = std::hypot(b.rho - a.rho, b.z - a.z);
      if (chord > 0) sag = std::max(sag, std::abs(cross(a, b, m)) / chord);
    }
    if (sag <= tolerance || n >= kLargestProfileSegments) return points;
  }
}

}  // namespace ringfocus
