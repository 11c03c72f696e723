// Heights of the two reflectors at a radius from the symmetry axis, as the
// profile exports write them.
#pragma once

#include "design/geometry/solved_geometry.h"
#include "design/profile/spline.h"

namespace ringfocus {

// A reflector's height at a radius, as the exports look it up.
using HeightAt = float (*)(const SolvedGeometry& geometry, float radius);

// The subreflector's height above the main-vertex plane, from subProfile
// (extrapolated by its end cubics beyond the knots).
inline float subreflectorHeight(const SolvedGeometry& geometry, float radius) {
  return evaluateSpline(geometry.subProfile, radius).value;
}

// The main reflector's height above the plane through the vertex of its
// generating parabola, whose vertex lies at radius axisOffset:
// ((r - d)*(r - d))/4, then divided by F.
inline float parabolaHeight(const SolvedGeometry& geometry, float radius) {
  const float offset = radius - geometry.axisOffset;
  const float quarter = (offset * offset) / 4;
  return quarter / geometry.focalLength;
}

// The machining table's depth at a diameter: below the subreflector's top,
// from subProfile.
inline float machiningDepth(const SolvedGeometry& geometry, float diameter) {
  return subreflectorHeight(geometry, diameter / 2) - geometry.subTopHeight;
}

// The main reflector's height as the CHAMP export writes it: parabolaHeight
// less mainVertexToFeed.
inline float champMainHeight(const SolvedGeometry& geometry, float radius) {
  return parabolaHeight(geometry, radius) - geometry.mainVertexToFeed;
}

}  // namespace ringfocus
