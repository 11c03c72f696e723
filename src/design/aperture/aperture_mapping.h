// The aperture mapping of a solved design: feed angle and ray-tube factor
// at 201 radii from the axis to the rim, by ray tracing.
#pragma once

#include "design/aperture/aperture_table.h"
#include "design/geometry/solved_geometry.h"
#include "design/profile/spline_table.h"

namespace ringfocus {

struct ApertureMapping {
  // Feed angle (radians) against aperture radius, as the rays landed.
  SplineTable rays;
  // The feed half-angle the rays reach: the geometry's feedHalfAngle, the
  // angle at which a feed is resolved and its spillover counted.
  float rimHalfAngle = 0;
  ApertureTable apertureRadius{};     // i D/400, 0 to D/2
  ApertureTable apertureFeedAngle{};  // radians, from `rays`
  ApertureTable spreadFactor{};       // ray-tube factor, largest 1
};

// The mapping of the solved geometry: the rays traced from its feed over
// both reflectors, looked up at the 201 aperture radii.
ApertureMapping apertureMappingOf(const SolvedGeometry& geometry);

}  // namespace ringfocus
