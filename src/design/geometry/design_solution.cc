#include "design/geometry/design_solution.h"

#include <cmath>
#include <optional>

#include "design/geometry/exact_design.h"
#include "design/geometry/ray_trace.h"
#include "design/geometry/ray_trace_params.h"
#include "design/geometry/reflector_dimensions.h"
#include "design/geometry/root_finder.h"
#include "design/geometry/sub_profile.h"
#include "design/units.h"

namespace ringfocus {
namespace {

constexpr int kScanSteps = 10;
constexpr float kOffsetAccuracy = 0.00001f;

// Upper end of the bracket: the first multiple k Ds/5 (k = 1..10) whose
// path difference has the opposite sign to that at d = 0, or 2 Ds. Leaves
// the last trial offset in position 1.
float scanUpperEnd(SolvedGeometry& geometry) {
  RayTraceParams& params = geometry.rayParams;
  params.at(RayTraceParams::kTrialOffset) = 0;
  const float f0 = pathLengthDifference(params);
  const float step = geometry.subDiameter / 5.0f;
  for (int k = 1; k <= kScanSteps; ++k) {
    params.at(RayTraceParams::kTrialOffset) = static_cast<float>(k) * step;
    if (f0 * pathLengthDifference(params) < 0) break;
  }
  // A copy: the root finder writes its trials into position 1.
  return params.at(RayTraceParams::kTrialOffset);
}

// Axial depth below the focal plane of the parabola point seen at psi from
// the focus: the focal distance F/cos^2(psi/2) projected on the axis.
float depthBelowFocalPlane(float F, float psi) {
  return F * std::cos(psi) / (std::cos(psi / 2.0f) * std::cos(psi / 2.0f));
}

}  // namespace

void applyFeedAnswer(SolvedGeometry& geometry, float answer) {
  float& halfAngle = geometry.rayParams.at(RayTraceParams::kFeedHalfAngle);
  geometry.effectiveFD = answer;
  if (answer > 0) {
    halfAngle = 2.0f * std::atan(0.25f / answer);
  } else if (answer < 0) {
    halfAngle = -(answer * kDegree / 2.0f);
    geometry.effectiveFD = 0.25f / std::tan(halfAngle / 2.0f);
  }
}

bool solveAxisOffset(SolvedGeometry& geometry) {
  RayTraceParams& params = geometry.rayParams;
  params.at(RayTraceParams::kMainDiameter) = geometry.mainDiameter;
  params.at(RayTraceParams::kSubDiameter) = geometry.subDiameter;
  params.at(RayTraceParams::kFocalLength) = geometry.focalLength;

  const float upperEnd = scanUpperEnd(geometry);
  const RootSearch search =
      falsePositionRoot(pathLengthDifference, 0.0f, upperEnd, params,
                        RayTraceParams::kTrialOffset, kOffsetAccuracy);
  geometry.axisOffset = search.root;
  if (search.status == RootStatus::kConverged) return true;
  if (search.status != RootStatus::kNotConverged) return false;
  // The float search can stall short of its absolute tolerance (large
  // numbers in the user's unit, a flat residual): the same residual in
  // double precision, bisected over the same bracket, still finds the root
  // when there is one, and the rest of the design goes on from it rounded.
  const ExactInputs exact{geometry.focalLength, geometry.mainDiameter,
                          geometry.subDiameter,
                          params.at(RayTraceParams::kFeedHalfAngle)};
  const std::optional<double> root = bisectAxisOffset(exact, 0.0, upperEnd);
  if (!root) return false;
  geometry.axisOffset = static_cast<float>(*root);
  return true;
}

void computeDimensions(SolvedGeometry& geometry) {
  geometry.feedHalfAngle =
      2.0f * std::atan(1.0f / (4.0f * geometry.effectiveFD));
  const ReflectorDimensions dims = reflectorDimensions(
      geometry.mainDiameter, geometry.focalLength, geometry.subDiameter,
      geometry.feedHalfAngle, geometry.axisOffset);
  geometry.mainVertexToFeed = dims.mainVertexToFeed;
  geometry.axisTilt = dims.axisTilt;
  geometry.feedToSubVertex = dims.feedToSubVertex;
  geometry.ellipse2a = dims.ellipse2a;
  geometry.ellipse2b = dims.ellipse2b;
  geometry.outerRimAngle = dims.outerRimAngle;
  geometry.innerEdgeAngle = dims.innerEdgeAngle;

  const float F = geometry.focalLength;
  geometry.innerEdgeDepth = depthBelowFocalPlane(F, geometry.innerEdgeAngle);
  const float outerRimDepth = depthBelowFocalPlane(F, geometry.outerRimAngle);
  geometry.mainDepth = geometry.innerEdgeDepth - outerRimDepth;
  const float a2 = geometry.ellipse2a;
  const float b2 = geometry.ellipse2b;
  geometry.ellipse2c = std::sqrt(a2 * a2 - b2 * b2);
  const float e = geometry.ellipse2c / a2;
  geometry.eccentricity = e;
  geometry.polarScale = (1.0f - e * e) * geometry.ellipse2c / (e * e) / 2.0f;

  buildSubProfile(geometry);
}

bool solveInputs(SolvedGeometry& geometry, const DesignInputs& inputs) {
  geometry.focalLength = inputs.focalLength;
  geometry.mainDiameter = inputs.mainDiameter;
  geometry.subDiameter = inputs.subDiameter;
  applyFeedAnswer(geometry, inputs.feedAnswer);
  return solveGeometry(geometry);
}

bool solveGeometry(SolvedGeometry& geometry) {
  const bool found = solveAxisOffset(geometry);
  computeDimensions(geometry);
  return found;
}

}  // namespace ringfocus
