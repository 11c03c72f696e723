/*
 * Supplies the wording that goes with a solved design: the header block with its main dimensions,
 * and one warning line per design fault or feed hazard. The header's layouts are held once and
 * shared, while the warnings are fixed strings chosen by enumerator. Writing a warning is left to
 * the caller.
 */
#include "report/design_lines.h"

#include "design/geometry/ray_trace_params.h"
#include "design/units.h"

namespace ringfocus::report {

const HeaderLines& headerLines() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and the layouts are not built again.
  static const HeaderLines kLines;
  return kLines;
}

void writeHeader(LineSink& sink, const SolvedGeometry& geometry) {
  const HeaderLines& lines = headerLines();
  sink.line("");
  writeLayout(sink, lines.title);
  sink.line("");
  writeLayout(sink, lines.supplement);
  writeLayout(sink, lines.focalLength, {geometry.focalLength});
  writeLayout(sink, lines.subDiameter, {geometry.subDiameter});
  writeLayout(sink, lines.mainDiameter, {geometry.mainDiameter});
  // The angle is held in radians; dividing by kDegree, the radians in one degree, shows 0.5236 as
  // 30.
  writeLayout(
      sink, lines.feedAngle,
      {geometry.rayParams.at(RayTraceParams::kFeedHalfAngle) / kDegree});
}

// Null means there is nothing to warn of, so test the result before printing it. The strings are
// literals that the caller must not free, and each starts with its own blank.
const char* designWarning(DesignFault fault) {
  // Without a default label, a compiler can point out an enumerator added later and not handled
  // here.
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
  // Reached only by a value that is none of the enumerators above, which is treated as no warning.
  return nullptr;
}

// Follows the same contract as designWarning, null for no hazard, but concerns the feed's position
// and the rays around it rather than whether the dimensions form a design.
const char* feedWarning(FeedHazard hazard) {
  switch (hazard) {
    case FeedHazard::kNone:
      return nullptr;
    case FeedHazard::kInsideSubreflector:
      return " Warning: feed angle over 90 degrees; the feed sits inside the"
             " subreflector";
    case FeedHazard::kRaysThroughFeed:
      return " Warning: rays cross the axis below the feed; rays pass through"
             " the feed";
    case FeedHazard::kRaysNearFeed:
      return " Warning: rays pass within the feed's aperture radius; the feed"
             " blocks them";
  }
  return nullptr;
}

}  // namespace ringfocus::report
