/*
 * Names the first condition a solved sub-design fails, or kNone. The search result comes first,
 * then finiteness, so that an infinite or NaN dimension is reported as such and not as, say, a bad
 * eccentricity.
 */
#include "design/geometry/design_check.h"

#include <cmath>

#include "design/geometry/sub_profile.h"
#include "design/profile/spline_table.h"

namespace ringfocus {
namespace {

// The nine values of the dimension block.
bool dimensionsFinite(const SolvedGeometry& geometry) {
  const float values[] = {
      geometry.axisOffset,      geometry.effectiveFD, geometry.mainVertexToFeed,
      geometry.feedToSubVertex, geometry.mainDepth,   geometry.subTopHeight,
      geometry.axisTilt,        geometry.ellipse2c,   geometry.eccentricity};
  for (float value : values) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

bool profileFolds(const SplineTable& profile) {
  // kRimProfilePoint counts from 1, so the rim sits at index kRimProfilePoint - 1 and the loop
  // starts one point beyond it.
  const float rim = profile.x[kRimProfilePoint - 1];
  for (int i = kRimProfilePoint; i < kProfileKnots; ++i) {
    if (profile.x[i] < rim) return true;
  }
  return false;
}

}  // namespace

DesignFault checkDesign(const SolvedGeometry& geometry, bool axisOffsetFound) {
  if (!axisOffsetFound) return DesignFault::kNoAxisOffset;
  if (!dimensionsFinite(geometry)) return DesignFault::kNotFinite;
  const float e = geometry.eccentricity;
  if (!(e >= 0 && e < 1)) return DesignFault::kEccentricity;
  // The diameters are not among the nine values tested above; the negated comparison makes a NaN
  // diameter fail here.
  if (!(geometry.subDiameter < geometry.mainDiameter))
    return DesignFault::kSubNotSmaller;
  const float d = geometry.axisOffset;
  if (!(d > 0 && d < geometry.subDiameter / 2)) return DesignFault::kAxisOffset;
  if (!(geometry.mainDepth > 0)) return DesignFault::kMainDepth;
  if (profileFolds(geometry.subProfile)) return DesignFault::kProfileFolds;
  return DesignFault::kNone;
}

}  // namespace ringfocus
