#include "dialog/design_report.h"

#include <cmath>

#include "design/geometry/design_check.h"
#include "design/geometry/design_solution.h"
#include "dialog/range_answers.h"
#include "io/answers.h"
#include "io/layout.h"

namespace ringfocus {
namespace {

void writeHeader(LineSink& report, const DesignState& state) {
  static const Layout kFocalLength(R"(" Main reflector focal length", F9.4)");
  static const Layout kSubDiameter(R"(" Subreflector diameter:     ", F9.4)");
  static const Layout kMainDiameter(R"(" Main diameter:             ", F9.4)");
  static const Layout kAngle(R"(" Feed subtended angle:      ", F9.2)");
  report.line("");
  report.line(" Displaced axis double offset Gregorian");
  report.line("");
  report.line(" Supplement to Brindleton by Orvast");
  writeLayout(report, kFocalLength, {state.focalLength});
  writeLayout(report, kSubDiameter, {state.subDiameter});
  writeLayout(report, kMainDiameter, {state.mainDiameter});
  // The half-angle, although the label says subtended angle.
  writeLayout(report, kAngle,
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
  writeLayout(sink, kAxisOffset, {state.axisOffset});
  writeLayout(sink, kEffectiveFD, {state.effectiveFD});
  writeLayout(sink, kVertexToFeed, {state.mainVertexToFeed});
  writeLayout(sink, kFeedToSub, {state.feedToSubVertex});
  writeLayout(sink, kMainDepth, {state.mainDepth});
  writeLayout(sink, kTop, {state.subTopHeight});
  writeLayout(sink, kTilt, {state.axisTilt / kDegree});
  writeLayout(sink, kEllipse2c, {state.ellipse2c});
  writeLayout(sink, kEccentricity, {state.eccentricity});
}

}  // namespace

const char* designWarning(DesignFault fault) {
  switch (fault) {
    case DesignFault::kNone:
      return nullptr;
    case DesignFault::kNoAxisOffset:
      return " Warning: path-length condition not solved; these dimensions"
             " are not a design";
    case DesignFault::kNotFinite:
      return " Warning: a dimension is not finite; these dimensions are not"
             " a design";
    case DesignFault::kEccentricity:
      return " Warning: eccentricity outside 0 to 1; these dimensions are not"
             " a design";
    case DesignFault::kSubNotSmaller:
      return " Warning: subreflector not smaller than main; these dimensions"
             " are not a design";
    case DesignFault::kAxisOffset:
      return " Warning: axis offset not between 0 and Ds/2; these dimensions"
             " are not a design";
    case DesignFault::kMainDepth:
      return " Warning: main reflector depth not positive; these dimensions"
             " are not a design";
    case DesignFault::kProfileFolds:
      return " Warning: subreflector profile folds back; these dimensions are"
             " not a design";
  }
  return nullptr;
}

// What an answer leaves empty (a slash) keeps the previous design's
// effective f/D.
const char* refuseFeedAnswer(float answer) {
  if (answer == 0) return " Effective f/D must not be zero";
  if (!std::isfinite(answer)) return " Effective f/D must be finite";
  return nullptr;
}

void solveDesign(Dialog& dialog) {
  DesignState& state = dialog.state;
  applyFeedAnswer(state, readAcceptedNumber(
                             dialog.console,
                             " Enter effective f/D (or -feed subtended angle) ",
                             state.effectiveFD, refuseFeedAnswer));

  const bool found = solveAxisOffset(state);
  if (!found) {
    dialog.console.line(
        " No axis offset satisfies the path-length condition for these"
        " dimensions");
  }
  writeHeader(dialog.report, state);
  computeDimensions(state);
  const char* warning = designWarning(checkDesign(state, found));
  writeDimensions(dialog.report, state);
  if (warning != nullptr) dialog.report.line(warning);
  writeDimensions(dialog.console, state);
  if (warning != nullptr) dialog.console.line(warning);
}

}  // namespace ringfocus
