#include "design/geometry/design_solution.h"

#include <cmath>
#include <optional>

#include "design/geometry/dagrp.h"
#include "design/geometry/exact_design.h"
#include "design/geometry/ray_trace.h"
#include "design/geometry/root_finder.h"
#include "design/geometry/sub_profile.h"

namespace ringfocus {
namespace {

constexpr int kScanSteps = 10;
constexpr float kOffsetAccuracy = 0.00001f;

// Upper end of the bracket: the first multiple k Ds/5 (k = 1..10) whose
// path difference has the opposite sign to that at d = 0, or 2 Ds. Leaves
// the last trial offset in position 1.
float scanUpperEnd(DesignState& state) {
  RayTraceParams& params = state.rayParams;
  params.at(RayTraceParams::kTrialOffset) = 0;
  const float f0 = RAYTRAC(params);
  const float step = state.subDiameter / 5.0f;
  for (int k = 1; k <= kScanSteps; ++k) {
    params.at(RayTraceParams::kTrialOffset) = static_cast<float>(k) * step;
    if (f0 * RAYTRAC(params) < 0) break;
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

void applyFeedAnswer(DesignState& state, float answer) {
  float& halfAngle = state.rayParams.at(RayTraceParams::kFeedHalfAngle);
  state.effectiveFD = answer;
  if (answer > 0) {
    halfAngle = 2.0f * std::atan(0.25f / answer);
  } else if (answer < 0) {
    halfAngle = -(answer * kDegree / 2.0f);
    state.effectiveFD = 0.25f / std::tan(halfAngle / 2.0f);
  }
}

bool solveAxisOffset(DesignState& state) {
  RayTraceParams& params = state.rayParams;
  params.at(RayTraceParams::kMainDiameter) = state.mainDiameter;
  params.at(RayTraceParams::kSubDiameter) = state.subDiameter;
  params.at(RayTraceParams::kFocalLength) = state.focalLength;

  const float upperEnd = scanUpperEnd(state);
  RootStatus status;
  state.axisOffset =
      RTFLSP(RAYTRAC, 0.0f, upperEnd, params, RayTraceParams::kTrialOffset,
             kOffsetAccuracy, &status);
  if (status == RootStatus::kConverged) return true;
  if (status != RootStatus::kNotConverged) return false;
  // The float search can stall short of its absolute tolerance (large
  // numbers in the user's unit, a flat residual): the same residual in
  // double precision, bisected over the same bracket, still finds the root
  // when there is one, and the rest of the design goes on from it rounded.
  const ExactInputs exact{state.focalLength, state.mainDiameter,
                          state.subDiameter,
                          params.at(RayTraceParams::kFeedHalfAngle)};
  const std::optional<double> root = bisectAxisOffset(exact, 0.0, upperEnd);
  if (!root) return false;
  state.axisOffset = static_cast<float>(*root);
  return true;
}

void computeDimensions(DesignState& state) {
  state.feedHalfAngle = 2.0f * std::atan(1.0f / (4.0f * state.effectiveFD));
  DAGRP(state.mainDiameter, state.focalLength, state.subDiameter,
        state.feedHalfAngle, state.axisOffset, state.mainVertexToFeed,
        state.axisTilt, state.feedToSubVertex, state.ellipse2a, state.ellipse2b,
        state.outerRimAngle, state.innerEdgeAngle);

  const float F = state.focalLength;
  state.innerEdgeDepth = depthBelowFocalPlane(F, state.innerEdgeAngle);
  const float outerRimDepth = depthBelowFocalPlane(F, state.outerRimAngle);
  state.mainDepth = state.innerEdgeDepth - outerRimDepth;
  const float a2 = state.ellipse2a;
  const float b2 = state.ellipse2b;
  state.ellipse2c = std::sqrt(a2 * a2 - b2 * b2);
  const float e = state.ellipse2c / a2;
  state.eccentricity = e;
  state.polarScale = (1.0f - e * e) * state.ellipse2c / (e * e) / 2.0f;

  buildSubProfile(state);
}

bool solveInputs(DesignState& state, const DesignInputs& inputs) {
  state.focalLength = inputs.focalLength;
  state.mainDiameter = inputs.mainDiameter;
  state.subDiameter = inputs.subDiameter;
  applyFeedAnswer(state, inputs.feedAnswer);
  return solveGeometry(state);
}

bool solveGeometry(DesignState& state) {
  const bool found = solveAxisOffset(state);
  computeDimensions(state);
  return found;
}

}  // namespace ringfocus
