/*
 * Turns focal length, diameters and a feed answer into a complete design held in one DesignState.
 * applyFeedAnswer must come first, since the ray trace takes the feed half-angle from rayParams;
 * solveAxisOffset then searches for the offset at which the path difference vanishes, and
 * computeDimensions derives the rest from that offset and effectiveFD. solveGeometry runs the last
 * two without a dialog, while solveDesign asks for the answer and writes the results to report and
 * console. A failed search stops neither of them.
 */
#include "geometry/design_solution.h"

#include <cmath>

#include "dialog/answers.h"
#include "dialog/layout.h"
#include "geometry/dagrp.h"
#include "geometry/ray_trace.h"
#include "geometry/root_finder.h"
#include "geometry/sub_profile.h"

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
    // With Ds = 3 the trials are 0.6, 1.2 and so on up to 6. A NaN or a zero f0 cannot satisfy the
    // test, so the scan then ends at 2 Ds.
    if (f0 * RAYTRAC(params) < 0) break;
  }
  // A copy: the root finder writes its trials into position 1.
  return params.at(RayTraceParams::kTrialOffset);
}

// Axial depth below the focal plane of the parabola point seen at psi from
// the focus: the focal distance F/cos^2(psi/2) projected on the axis.
float depthBelowFocalPlane(float F, float psi) {
  // At psi = 0 the depth is F, at 90 degrees it is 0, and beyond that it is negative: the point
  // lies above the focal plane.
  return F * std::cos(psi) / (std::cos(psi / 2.0f) * std::cos(psi / 2.0f));
}

// Needs only the inputs and the half-angle, so it can run before computeDimensions.
void writeHeader(LineSink& report, const DesignState& state) {
  static const Layout kFocalLength(R"(" Main reflector focal length", F9.4)");
  static const Layout kSubDiameter(R"(" Subreflector diameter:     ", F9.4)");
  static const Layout kMainDiameter(R"(" Main diameter:             ", F9.4)");
  static const Layout kAngle(R"(" Feed subtended angle:      ", F9.2)");
  report.line("");
  report.line(" Displaced axis double offset Gregorian");
  report.line("");
  report.line(" Supplement to Brindleton by Orvast");
  write(report, kFocalLength, {state.focalLength});
  write(report, kSubDiameter, {state.subDiameter});
  write(report, kMainDiameter, {state.mainDiameter});
  // The half-angle, although the label says subtended angle.
  write(report, kAngle,
        {state.rayParams.at(RayTraceParams::kFeedHalfAngle) / kDegree});
}

void writeDimensions(LineSink& sink, const DesignState& state) {
  static const Layout kAxisOffset(R"(" Axis offset d:             ", F9.5)");
  static const Layout kEffectiveFD(R"(" Effective f/D:             ", F9.5)");
  static const Layout kVertexToFeed(R"(" Main Vertex to feed:       ", F9.4)");
  static const Layout kFeedToSub(R"(" Feed to subreflect.:       ", F9.4)");
  static const Layout kMainDepth(R"(" Main reflector depth:      ", F9.4)");
  static const Layout kTop(R"(" Vertex to subr. Top:       ", F9.4)");
  static const Layout kTilt(R"(" Axis tilt:                 ", F9.2)");
  static const Layout kEllipse2c(R"(" Ellipse 2*C:               ", F9.4)");
  static const Layout kEccentricity(R"(" Eccentricity:              ", F9.5)");
  write(sink, kAxisOffset, {state.axisOffset});
  write(sink, kEffectiveFD, {state.effectiveFD});
  write(sink, kVertexToFeed, {state.mainVertexToFeed});
  write(sink, kFeedToSub, {state.feedToSubVertex});
  write(sink, kMainDepth, {state.mainDepth});
  write(sink, kTop, {state.subTopHeight});
  write(sink, kTilt, {state.axisTilt / kDegree});
  write(sink, kEllipse2c, {state.ellipse2c});
  write(sink, kEccentricity, {state.eccentricity});
}

}  // namespace

void applyFeedAnswer(DesignState& state, float answer) {
  float& halfAngle = state.rayParams.at(RayTraceParams::kFeedHalfAngle);
  state.effectiveFD = answer;
  if (answer > 0) {
    // An answer of 0.6 gives 2 atan(0.41667) = 45.24 degrees, kept in radians.
    halfAngle = 2.0f * std::atan(0.25f / answer);
  } else if (answer < 0) {
    // A negative answer is the full angle in degrees: -60 gives a half-angle of 30 degrees and an
    // effective f/D of 0.25 / tan(15 degrees) = 0.9330.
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
  // axisOffset has been overwritten even when this is false, with whatever the root finder
  // returned.
  return status == RootStatus::kConverged;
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
  // A rim above the focal plane has a negative depth and so adds to the total: for F = 4, D = 20,
  // Ds = 3 and d = 0.3147 this is 3.912 - (-1.863) = 5.775.
  state.mainDepth = state.innerEdgeDepth - outerRimDepth;
  const float a2 = state.ellipse2a;
  const float b2 = state.ellipse2b;
  state.ellipse2c = std::sqrt(a2 * a2 - b2 * b2);
  const float e = state.ellipse2c / a2;
  state.eccentricity = e;
  // This is p/e for the semi-latus rectum p = a(1 - e^2): a = c/e, and the division by 2 turns 2c
  // into c.
  state.polarScale = (1.0f - e * e) * state.ellipse2c / (e * e) / 2.0f;

  buildSubProfile(state);
}

bool solveGeometry(DesignState& state) {
  const bool found = solveAxisOffset(state);
  // Runs after a failed search too, so the state then holds dimensions for the root finder's
  // substitute offset.
  computeDimensions(state);
  return found;
}

void solveDesign(Dialog& dialog) {
  DesignState& state = dialog.state;
  // Read straight into effectiveFD: an answer that leaves it unchanged (a
  // slash) keeps the previous design's value.
  for (;;) {
    dialog.console.openLine(" Enter effective f/D (or -feed subtended angle) ");
    readNumbers(dialog.console, {&state.effectiveFD});
    // A refused zero stays in effectiveFD, so a slash in reply to the repeated question is refused
    // as well.
    if (state.effectiveFD != 0) break;
    dialog.console.line(" Effective f/D must not be zero");
  }
  applyFeedAnswer(state, state.effectiveFD);

  if (!solveAxisOffset(state)) {
    dialog.console.line(
        " No axis offset satisfies the path-length condition for these"
        " dimensions");
  }
  writeHeader(dialog.report, state);
  computeDimensions(state);
  writeDimensions(dialog.report, state);
  writeDimensions(dialog.console, state);
}

}  // namespace ringfocus
