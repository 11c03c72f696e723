// Heights of the two reflectors at a radius from the symmetry axis, as the
// profile exports write them.
#pragma once

#include "design/design_state.h"
#include "design/profile/spline.h"

namespace ringfocus {

// A reflector's height at a radius, as the exports look it up.
using HeightAt = float (*)(const DesignState& state, float radius);

// The subreflector's height above the main-vertex plane, from subProfile
// (extrapolated by its end cubics beyond the knots).
inline float subreflectorHeight(const DesignState& state, float radius) {
  return evaluateSpline(state.subProfile, radius).value;
}

// The main reflector's height above the plane through the vertex of its
// generating parabola, whose vertex lies at radius axisOffset:
// ((r - d)*(r - d))/4, then divided by F.
inline float parabolaHeight(const DesignState& state, float radius) {
  const float offset = radius - state.axisOffset;
  const float quarter = (offset * offset) / 4;
  return quarter / state.focalLength;
}

// The machining table's depth at a diameter: below the subreflector's top,
// from subProfile.
inline float machiningDepth(const DesignState& state, float diameter) {
  return subreflectorHeight(state, diameter / 2) - state.subTopHeight;
}

// The main reflector's height as the CHAMP export writes it: parabolaHeight
// less mainVertexToFeed.
inline float champMainHeight(const DesignState& state, float radius) {
  return parabolaHeight(state, radius) - state.mainVertexToFeed;
}

}  // namespace ringfocus
