/*
 * Solves a printed design again and returns the results together with the reason for whatever is
 * left out. rebuildDesign needs four printed inputs; it solves them, maps the aperture, decides
 * whether the geometry can be drawn and only then checks the path lengths. rebuildFeed does the
 * like for a feed from its two printed numbers.
 */
#include "view/design_rebuild.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "design/aperture/aperture_mapping.h"
#include "design/geometry/design_solution.h"

namespace ringfocus::view {
namespace {

bool allFinite(std::initializer_list<float> values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace

RebuiltDesign rebuildDesign(const Design& design) {
  RebuiltDesign out;
  const std::pair<const Number*, const char*> inputs[] = {
      {&design.focalLength, "main reflector focal length"},
      {&design.mainDiameter, "main diameter"},
      {&design.subDiameter, "subreflector diameter"},
      {&design.dimensions[kEffectiveFD], "effective f/D"}};
  // Stops at the first missing input, so whyNot names just one even when several are missing, and
  // both pointers stay null.
  for (const auto& [number, name] : inputs) {
    if (!number->value) {
      out.whyNot =
          std::string("The report gives no value for the ") + name +
          (number->text.empty() ? ""
                                : " (it prints \"" + number->text + "\")") +
          ", so the design cannot be solved again.";
      return out;
    }
  }
  auto geometry = std::make_unique<SolvedGeometry>();
  // The loop above has made sure that all four values are present. Their order counts here: the
  // main diameter comes before the subreflector's.
  out.axisOffsetFound = solveInputs(
      *geometry, {static_cast<float>(*design.focalLength.value),
                  static_cast<float>(*design.mainDiameter.value),
                  static_cast<float>(*design.subDiameter.value),
                  static_cast<float>(*design.dimensions[kEffectiveFD].value)});
  out.mapping = std::make_unique<ApertureMapping>(apertureMappingOf(*geometry));
  const SolvedGeometry& s = *geometry;
  // A NaN fails these comparisons too.
  out.drawable = s.effectiveFD > 0 && s.focalLength > 0 && s.mainDiameter > 0 &&
                 s.subDiameter > 0 &&
                 allFinite({s.axisOffset, s.axisTilt, s.eccentricity,
                            s.polarScale, s.ellipse2c, s.mainVertexToFeed,
                            s.innerEdgeDepth, s.feedHalfAngle, s.subTopHeight});
  if (!out.drawable) {
    out.whyNot =
        "Solved again, this design has dimensions that are not numbers or "
        "inputs that are not positive, so it has no cross-section or check.";
  } else {
    out.check = checkPathLengths(s);
  }
  // Handed over even when it is not drawable, so test drawable, not the pointer, before using the
  // check.
  out.geometry = std::move(geometry);
  return out;
}

std::optional<FeedPattern> rebuildFeed(const Feed& feed) {
  if (!feed.beamwidthDeg.value || !feed.levelDb.value) return std::nullopt;
  return FeedPattern::cosHalfAngle(static_cast<float>(*feed.beamwidthDeg.value),
                                   static_cast<float>(*feed.levelDb.value));
}

}  // namespace ringfocus::view
