// DAGRAD: the mapping from aperture radius to the feed angle whose ray
// reaches it, traced through the displaced-axis geometry and kept as a
// cubic spline, with the ray-tube amplitude factor at any radius.
#pragma once

#include <cstdint>

#include "design/design_state.h"

namespace ringfocus {

inline constexpr std::int32_t kBuildMapping = 1;
inline constexpr std::int32_t kLookUpRadius = 2;

// Mode 1 (kBuildMapping) traces 201 feed angles from 0 to thetaE through the
// geometry (focal length F, axis offset d, axis tilt alpha, eccentricity e,
// focal distance c2 = 2c, feed half-angle thetaE; radians) and fits `map`,
// feed angle against aperture radius; r, theta and g are not used.
// Mode 2 (kLookUpRadius) reads only `map` and r: theta = the feed angle
// whose ray reaches radius r (the first cubic extended below the innermost
// ray, where it turns negative) and g = the ray-tube factor
// sqrt(|dtheta/dr| sin(theta) / r), 0 where sin(theta) is not positive, at
// r = 0 and below the innermost traced radius (the subreflector's shadow).
// Any other mode does nothing.
void DAGRAD(SplineTable& map, std::int32_t mode, float F, float d, float alpha,
            float e, float c2, float thetaE, float r, float& theta, float& g);

}  // namespace ringfocus
