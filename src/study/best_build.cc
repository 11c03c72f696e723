/*
 * Turns the winning point of a study into build data and prints it as JSON. The point and the
 * study's diameter become the inputs of the exact solver, whose solution supplies the dimensions
 * and then both sampled curves. The JSON step only formats a finished build and pairs dimensions
 * with the report's rows by index, so the two must keep the same order.
 */
#include "study/best_build.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "report/dimension_table.h"
#include "study/number_text.h"

namespace ringfocus::study {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// JSON has no literal for NaN or infinity, so those become null; ten significant digits of a
// double fit the 32 bytes.
std::string decimal(double v) {
  if (!std::isfinite(v)) return "null";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.10g", v + 0.0);  // no "-0"
  return buffer;
}

std::string profileJson(const std::vector<ProfilePoint>& points) {
  std::string out = "[";
  for (std::size_t k = 0; k < points.size(); ++k) {
    out += (k ? ", [" : "[") + decimal(points[k].rho) + ", " +
           decimal(points[k].z) + "]";
  }
  return out + "]";
}

}  // namespace

std::optional<BestBuild> bestBuild(const StudyFile& study,
                                   const DesignResult& best) {
  const double angle = best.point[static_cast<int>(AxisKind::kFeedAngle)];
  // An angle study holds the full angle in degrees: 90 becomes 45 degrees, or 0.7854 rad. An f/D
  // goes through feedHalfAngleOfFD instead.
  const ExactInputs in{
      best.point[static_cast<int>(AxisKind::kFocalLength)], study.diameter,
      best.point[static_cast<int>(AxisKind::kSubDiameter)],
      study.fdIsAngle ? angle / 2 * kDegree : feedHalfAngleOfFD(angle)};
  const std::optional<ExactDesign> g = solveExactDesign(in);
  if (!g) return std::nullopt;
  BestBuild b{*g, {}, {0, g->feedHeight}, {}, {}};
  using namespace report;
  b.dimensions[kAxisOffset] = g->axisOffset;
  // For a half-angle of 45.24 degrees, tan(22.62 degrees) is 0.4167 and the f/D 0.6.
  b.dimensions[kEffectiveFD] = 1 / (4 * std::tan(in.feedHalfAngle / 2));
  b.dimensions[kMainVertexToFeed] = g->feedHeight;
  b.dimensions[kFeedToSubVertex] = g->subVertexHeight - g->feedHeight;
  b.dimensions[kMainDepth] = g->mainDepth;
  b.dimensions[kSubTopHeight] = g->subVertexHeight;
  b.dimensions[kAxisTilt] = g->axisTilt / kDegree;
  b.dimensions[kEllipse2c] = g->feedToRing;
  b.dimensions[kEccentricity] = g->eccentricity;
  const double inner = in.subDiameter / 2, outer = in.mainDiameter / 2;
  for (int k = 0; k < kProfilePoints; ++k) {
    // Dividing by kProfilePoints - 1 puts the first and last samples on the ends: with Ds 3 and D
    // 20 the main radii go from 1.5 to 10 in steps of 0.2125.
    const double t = static_cast<double>(k) / (kProfilePoints - 1);
    const MeridianPoint m = mainReflectorAt(*g, inner + t * (outer - inner));
    b.main.push_back({m.rho, m.z});
    const MeridianPoint s = subreflectorAt(*g, t * in.feedHalfAngle).point;
    b.sub.push_back({s.rho, s.z});
  }
  return b;
}

std::string bestBuildJson(const BestBuild& b) {
  std::string out = "{\"dimensions\": {";
  const auto rows = report::dimensionRows();
  for (int k = 0; k < report::kDimensionCount; ++k) {
    out += (k ? ", \"" : "\"") + std::string(rows[k].jsonKey) +
           "\": " + decimal(b.dimensions[k]);
  }
  out +=
      "},\n \"feed_phase_centre\": {\"rho\": 0, \"z\": " + decimal(b.feed.z) +
      "}";
  out += ",\n \"main_profile\": " + profileJson(b.main);
  out += ",\n \"subreflector_profile\": " + profileJson(b.sub) + "}";
  return out;
}

}  // namespace ringfocus::study
