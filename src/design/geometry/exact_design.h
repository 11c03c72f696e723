// The ring-focus geometry in double precision, for the analyses that choose
// and judge a design (the study, the module, physical optics, tolerances,
// CAD). The dialog's single-precision solution stays in design_solution.h;
// this one solves the same path-length condition to the last bits of a
// double and describes both reflectors as exact surfaces of revolution.
//
// Frame: z along the symmetry axis, z = 0 the main-vertex plane (normal to
// the axis through the main reflector's inner edge at radius Ds/2), up
// toward the subreflector; rho >= 0 the distance from the axis, measured
// in the half-plane a point lies in. Lengths in the design's unit, angles
// in radians.
//
// A feed ray leaving at angle theta from +z in the half-plane of azimuth phi
// meets the subreflector in that half-plane, is reflected through the focal
// ring point of the opposite half-plane (azimuth phi + pi), crosses the axis
// and meets the main reflector in that opposite half-plane, which sends it
// up parallel to the axis. theta = 0 lands on the inner edge, the feed
// half-angle on the outer rim.
#pragma once

#include <optional>

namespace ringfocus {

// The four numbers a design is solved from; the feed half-angle is the
// angle from the axis at which the feed sees the subreflector's rim.
struct ExactInputs {
  double focalLength;
  double mainDiameter;
  double subDiameter;
  double feedHalfAngle;
};

// The feed half-angle of an effective f/D: 2 atan(1/(4 f/D)).
double feedHalfAngleOfFD(double effectiveFD);

// Path difference of the rim ray and the axial ray for a trial axis offset
// (the design's equation; zero at the solved offset), in double precision,
// with the same points and the same order of terms as the dialog's.
double pathResidual(const ExactInputs& inputs, double axisOffset);

struct ExactDesign {
  ExactInputs inputs;
  double axisOffset;       // d, the focal ring's radius
  double innerEdgeY;       // inner edge height relative to the focal plane
  double feedHeight;       // z of the feed's phase centre (main vertex to feed)
  double subVertexHeight;  // z of the subreflector's point on the axis
  double focalPlaneHeight;  // z of the focal ring
  double ellipse2a;         // feed to any subreflector point to the ring point
  double feedToRing;        // 2c': feed to the focal ring point
  double eccentricity;      // feedToRing / ellipse2a
  double axisTilt;          // angle of the feed-to-ring line from the axis
  double outerRimAngle;     // psi_o at the ring point, from -z
  double innerEdgeAngle;    // psi_i at the ring point, from -z
  double mainDepth;         // z of the outer rim above the inner edge
  double subRimHeight;      // z of the subreflector rim
};

// Solves the path-length condition in double precision: the dialog's scan
// for a bracket (k Ds/5, k = 1..10, then 2 Ds), then bisection to
// |delta d| <= 1e-12 Ds. Nothing when there is no sign change, or where the
// sign change is the pole at d = D/2 (residual not below 1e-9 D there).
std::optional<double> solveExactAxisOffset(const ExactInputs& inputs);

// Bisection of the residual over [low, high] (a sign change assumed) to
// |delta d| <= 1e-12 Ds; nothing unless the residual there is below 1e-9 D.
std::optional<double> bisectAxisOffset(const ExactInputs& inputs, double low,
                                       double high);

// The whole geometry, or nothing when the condition has no root.
std::optional<ExactDesign> solveExactDesign(const ExactInputs& inputs);

// The geometry for a given axis offset (no solving).
ExactDesign exactDesignAt(const ExactInputs& inputs, double axisOffset);

// A point of a generating curve with its unit normal, pointing to the side
// the rays arrive from.
struct MeridianPoint {
  double rho;
  double z;
  double normalRho;
  double normalZ;
};

// The main reflector at radius rho (Ds/2 .. D/2).
MeridianPoint mainReflectorAt(const ExactDesign& design, double rho);

// Where the feed ray at angle theta (0 .. the half-angle and somewhat
// beyond) meets the subreflector, in its own half-plane; `pathFromFeed`
// is the distance travelled from the feed.
struct SubreflectorHit {
  MeridianPoint point;
  double pathFromFeed;
};
SubreflectorHit subreflectorAt(const ExactDesign& design, double theta);

// The subreflector as the zero set of
//   f(rho, z) = |(rho, z) - feed| + |(rho + d, z - ring)| - 2a,
// the distances to the feed and to the focal ring point on the far side of
// the axis less 2a (negative inside the ellipse), in the meridian
// half-plane rho >= 0, with its gradient: the surface a ray trace in three
// dimensions intersects.
struct SurfaceResidual {
  double value;
  double dRho;
  double dZ;
};
SurfaceResidual subreflectorResidual(const ExactDesign& design, double rho,
                                     double z);

// The ray's fate after the subreflector: the main reflector point it meets
// (in the opposite half-plane), the angle psi at the ring point from -z,
// and the height at which the reflected ray crosses the axis.
struct MainHit {
  MeridianPoint point;  // rho on the opposite side of the axis
  double psi;
  double
      axisCrossingZ;  // z where the ray from the subreflector crosses the axis
};
MainHit mainHitOfFeedRay(const ExactDesign& design, double theta);

// Aperture radius of the feed ray at theta, and d rho / d theta (by a
// central difference).
double apertureRadiusOf(const ExactDesign& design, double theta);
double apertureRadiusSlope(const ExactDesign& design, double theta);

// The aperture radius of the feed ray at theta with d rho / d theta in
// closed form, differentiating the ray's path: the ellipse's polar radius
// from the feed, the reflected direction's angle psi at the ring point, and
// rho = 2F tan(psi/2) + d.
struct ApertureRay {
  double rho;
  double slope;
};
ApertureRay apertureRayOf(const ExactDesign& design, double theta);

// The subreflector's height at radius rho (0 .. the rim and beyond), found
// on the curve parametrised by the feed angle.
double subreflectorHeightAt(const ExactDesign& design, double rho);

// Total path from the feed to the aperture plane z = focalPlaneHeight:
// 2a + 2F for every ray (the design's equal-path property).
double totalPathLength(const ExactDesign& design);

}  // namespace ringfocus
