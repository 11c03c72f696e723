// The feed rays of the aperture mapping, point by point: feed,
// subreflector, focal ring point, main reflector and aperture plane. The
// mapping (buildRayMapping) and the viewer's cross-section trace them with
// this one computation, so their landing radii agree bit for bit.
#pragma once

#include <array>

#include "design/aperture/aperture_table.h"
#include "design/geometry/solved_geometry.h"

namespace ringfocus {

// Meridian half-plane of the mapping: origin at the feed, x along the
// symmetry axis towards the subreflector, y across it; the focal ring point
// the rays pass through lies at y = d, the subreflector points they leave
// from at y < 0 (beyond the axis).
struct RayPoint {
  float x = 0;
  float y = 0;
};

struct MappingRay {
  float theta = 0;  // feed angle from the axis, radians
  RayPoint feed;    // (0, 0)
  RayPoint subreflector;
  RayPoint focalRing;
  RayPoint mainReflector;  // on the paraboloid, at y = radius
  RayPoint aperture;       // on the focal plane (x of the ring point)
  float psi = 0;           // at the ring point, from the axis towards the main
  float radius = 0;        // aperture radius 2F tan(psi/2) + d, as mapped
};

// The traced geometry: focal length F, axis offset d, axis tilt alpha,
// eccentricity e, focal distance c2 = 2c and feed half-angle thetaE
// (radians), with the values every ray shares formed once.
struct MappingFrame {
  float F, d, alpha, e, c2, thetaE;
  float step;    // thetaE / 200: 201 rays from 0 to thetaE
  float xF, yF;  // the focal ring point
  float P;       // polarScale; P e is the ellipse's semi-latus rectum
};

MappingFrame mappingFrame(float F, float d, float alpha, float e, float c2,
                          float thetaE);

// Ray i (0 to 200) at feed angle i * step.
MappingRay traceMappingRay(const MappingFrame& frame, int i);

// The 201 rays of a solved design (focalLength, axisOffset, axisTilt,
// eccentricity, ellipse2c, feedHalfAngle), in feed-angle order.
std::array<MappingRay, kApertureSamples> mappingRays(
    const SolvedGeometry& geometry);

}  // namespace ringfocus
