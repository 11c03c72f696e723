// The subreflector's generating curve: the arc of the tilted ellipse from
// the axis out past the rim, tabulated and fitted with a cubic spline.
#pragma once

#include "design/geometry/solved_geometry.h"

namespace ringfocus {

// Points 1 to 201 reach from the axis to the rim direction; the rest
// continue the same ellipse beyond the rim (16 % more feed angle).
inline constexpr int kRimProfilePoint = 201;

// Reads feedHalfAngle, axisTilt, eccentricity, polarScale, ellipse2c,
// innerEdgeDepth and mainVertexToFeed; fills subProfile with kProfileKnots
// points (radius from the axis, height above the main-vertex plane), fits
// it, and sets subTopHeight to the highest point's height above the feed
// (at least 0) plus mainVertexToFeed.
void buildSubProfile(SolvedGeometry& geometry);

}  // namespace ringfocus
