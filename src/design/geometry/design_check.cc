#include "design/geometry/design_check.h"

#include <cmath>

#include "design/geometry/sub_profile.h"

namespace ringfocus {
namespace {

// The nine values of the dimension block.
bool dimensionsFinite(const DesignState& state) {
  const float values[] = {
      state.axisOffset,      state.effectiveFD, state.mainVertexToFeed,
      state.feedToSubVertex, state.mainDepth,   state.subTopHeight,
      state.axisTilt,        state.ellipse2c,   state.eccentricity};
  for (float value : values) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

bool profileFolds(const SplineTable& profile) {
  const float rim = profile.x[kRimProfilePoint - 1];
  for (int i = kRimProfilePoint; i < kProfileKnots; ++i) {
    if (profile.x[i] < rim) return true;
  }
  return false;
}

}  // namespace

DesignFault checkDesign(const DesignState& state, bool axisOffsetFound) {
  if (!axisOffsetFound) return DesignFault::kNoAxisOffset;
  if (!dimensionsFinite(state)) return DesignFault::kNotFinite;
  const float e = state.eccentricity;
  if (!(e >= 0 && e < 1)) return DesignFault::kEccentricity;
  if (!(state.subDiameter < state.mainDiameter))
    return DesignFault::kSubNotSmaller;
  const float d = state.axisOffset;
  if (!(d > 0 && d < state.subDiameter / 2)) return DesignFault::kAxisOffset;
  if (!(state.mainDepth > 0)) return DesignFault::kMainDepth;
  if (profileFolds(state.subProfile)) return DesignFault::kProfileFolds;
  return DesignFault::kNone;
}

}  // namespace ringfocus
