// Whether a solved sub-design's dimensions describe a ring-focus reflector
// pair, and if not, which condition they fail first.
#pragma once

#include "design/geometry/solved_geometry.h"

namespace ringfocus {

enum class DesignFault {
  kNone,
  kNoAxisOffset,   // the path-length search found no bracket or no root
  kNotFinite,      // a dimension of the block is infinite or NaN
  kEccentricity,   // outside 0 <= e < 1: the subreflector is no ellipse
  kSubNotSmaller,  // subDiameter >= mainDiameter
  kAxisOffset,     // outside 0 < d < Ds/2
  kMainDepth,      // the main reflector depth is not positive
  kProfileFolds,   // the subreflector profile turns back inside its rim
};

// Checks the dimensions of the block, subDiameter, mainDiameter and
// subProfile, in the order of DesignFault. `axisOffsetFound` is what
// solveAxisOffset returned. The profile folds when a point beyond the rim
// (after kRimProfilePoint) lies nearer the axis than the rim point: the
// ellipse was widest inside the rim, and the spline's heights there and
// beyond are wrong. A profile that turns back only outside the rim radius
// describes the subreflector up to its rim and passes.
DesignFault checkDesign(const SolvedGeometry& geometry, bool axisOffsetFound);

}  // namespace ringfocus
