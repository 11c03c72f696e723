// The antenna as two displaced surfaces of revolution and a feed point, and
// the exact trace of one feed ray through it: intersections found by root
// finding on each surface's generating curve, true normals, the field vector
// reflected at each surface and the path carried to the aperture plane.
//
// Frame: z on the main reflector's axis from its vertex plane toward the
// subreflector, x in the phi = 0 plane; lengths in the design's unit,
// angles in radians.
#pragma once

#include <optional>

#include "design/antenna/antenna.h"
#include "design/geometry/exact_design.h"

namespace ringfocus {

struct Vec3 {
  double x = 0;
  double y = 0;
  double z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(double s, Vec3 a) { return {s * a.x, s * a.y, s * a.z}; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Radial struts in the aperture plane: the first at phi = 0, the others
// evenly spaced, each a strip `width` wide from the subreflector's rim
// radius out to `footRadius`. No struts when count is 0.
struct Struts {
  int count = 0;
  double width = 0;
  double footRadius = 0;
};

// What is built differently from the design: the feed's phase centre moved
// (its boresight stays along the axis unless tilted), the feed turned about
// its phase centre, the whole subreflector moved, and the subreflector
// turned about axes through its vertex; tilts are about axes parallel to x
// (first) and y (second), and a positive angle about y turns an axis from
// +z toward +x.
struct Perturbation {
  Vec3 feedOffset;
  double feedTiltX = 0;  // radians
  double feedTiltY = 0;  // radians
  Vec3 subreflectorOffset;
  double subreflectorTiltX = 0;  // radians
  double subreflectorTiltY = 0;  // radians
  Struts struts;
};

// The subreflector in its own (unmoved) frame: the design's own surface
// (subreflectorResidual), from the vertex out to the rim angle seen from
// the design's feed point.
struct RingSubreflector {
  ExactDesign design;
  double feedZ;     // the design's feed point, one focus
  double rimAngle;  // largest angle from +z at the design feed point
  Vec3 vertex;      // the turning point of the tilts
  Vec3 offset;
  double rotation[3][3];  // local to antenna: rotation about y times about x
};

// The main reflector z = vertexZ + (rho - ringRadius)^2 / (4 F), from
// rhoMin to rhoMax: a paraboloid when ringRadius is 0, its focus then at
// vertexZ + F.
struct MainReflector {
  double vertexZ;
  double focalLength;
  double ringRadius;
  double rhoMin;
  double rhoMax;
};

struct ReflectorSystem {
  Vec3 feed;
  bool feedLooksUp = true;  // boresight +z (ring focus) or -z (prime focus)
  // The feed's tilt, feed frame to antenna frame (after the half turn of a
  // feed that looks down).
  double feedRotation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  std::optional<RingSubreflector> subreflector;
  MainReflector main;
  double apertureZ;     // the aperture plane z = apertureZ
  double feedRimAngle;  // the design's feed angle to the last reflector's rim
  double strutInnerRadius;  // where the struts start (the subreflector rim)
  Struts struts;
};

// The ring-focus antenna of a solved design, built with `perturbation`.
ReflectorSystem ringFocusSystem(const ExactDesign& design,
                                const Perturbation& perturbation);

// The ring-focus antenna of `antenna`'s design, built with `perturbation`,
// its feed point moved to the feed's phase centre along the boresight.
ReflectorSystem ringFocusSystem(const Antenna& antenna,
                                const Perturbation& perturbation);

// A prime-focus paraboloid of focal length F and diameter D, its vertex at
// z = 0 and the feed looking down from the focus; only the feed offset, its
// tilt and the struts of `perturbation` apply.
ReflectorSystem primeFocusSystem(double focalLength, double diameter,
                                 const Perturbation& perturbation);

// The direction of the feed ray at feed angles (theta, phi), theta from the
// boresight; negative theta is the ray at |theta|, phi + pi.
Vec3 feedDirection(const ReflectorSystem& system, double theta, double phi);

// The feed's field vector eTheta theta_hat + ePhi phi_hat for direction
// (theta, phi) of the feed's own frame, phi = 0 its E-plane.
Vec3 feedField(const ReflectorSystem& system, double theta, double phi,
               double eTheta, double ePhi);

enum class RayFate { kAperture, kMissesSubreflector, kMissesMain };

// One ray at the aperture plane: where it crosses it, its direction there,
// the whole path from the feed, and its field vector after the reflections.
struct TracedRay {
  RayFate fate;
  Vec3 point;
  Vec3 direction;
  double path;
  Vec3 field;
};

// Traces the feed ray leaving in `direction` (unit) with field `field`.
// With clip false the surfaces are taken beyond their rims, which keeps the
// map from feed directions to aperture points smooth for differencing.
TracedRay traceRay(const ReflectorSystem& system, Vec3 direction, Vec3 field,
                   bool clip = true);

}  // namespace ringfocus
