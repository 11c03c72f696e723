// The design record that every section of the dialog reads and writes. It
// lives for the whole run, starts with every number zero, and is never
// reset: each section overwrites only what it computes.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

#include "design/units.h"

namespace ringfocus {

inline constexpr int kProfileKnots = 233;     // subreflector profile table
inline constexpr int kApertureSamples = 201;  // aperture radii and the mapping

// A natural cubic spline of up to kProfileKnots knots (fitted by SPLIN,
// evaluated by SPEVL). Index 0 holds knot 1: the routines count knots from 1.
struct SplineTable {
  int n = 0;  // knot count: 233 for subProfile, 201 for apertureMap
  std::array<float, kProfileKnots> x{};  // abscissae, strictly increasing
  std::array<float, kProfileKnots> y{};  // ordinates
  std::array<float, kProfileKnots> b{};  // slope at each knot
  std::array<float, kProfileKnots> c{};  // quadratic coefficient per interval
  std::array<float, kProfileKnots> d{};  // cubic coefficient per interval
};

// Parameters of the path-length ray trace, addressed by 1-based position so
// that the root finder can name the one it solves for.
struct RayTraceParams {
  static constexpr int kTrialOffset = 1;
  static constexpr int kMainDiameter = 2;
  static constexpr int kSubDiameter = 3;
  static constexpr int kFocalLength = 4;
  static constexpr int kFeedHalfAngle = 5;  // radians

  std::array<float, 5> values{};
  float& at(int position) {
    assert(position >= 1 && position <= 5);
    return values[position - 1];
  }
  float at(int position) const {
    assert(position >= 1 && position <= 5);
    return values[position - 1];
  }
};

using ApertureTable = std::array<float, kApertureSamples>;

struct DesignState {
  // Geometry inputs, lengths in the user's unit.
  float focalLength = 0;   // F of the generating parabola
  float mainDiameter = 0;  // D
  float subDiameter = 0;   // Ds
  float effectiveFD = 0;   // 1/(4 tan(theta/2))
  RayTraceParams rayParams;

  // Solved geometry; angles in radians, heights from the main-vertex plane
  // (normal to the axis through the main reflector's inner edge).
  float axisOffset = 0;        // d, radius of the focal ring
  float feedHalfAngle = 0;     // theta, feed to subreflector rim
  float mainVertexToFeed = 0;  // main-vertex plane up to the feed
  float axisTilt = 0;          // alpha, ellipse axis from the symmetry axis
  float feedToSubVertex = 0;   // feed up to the subreflector vertex
  float ellipse2a = 0;
  float ellipse2b = 0;
  float ellipse2c = 0;
  float eccentricity = 0;
  float polarScale = 0;      // (1 - e^2) 2c / (2 e^2)
  float outerRimAngle = 0;   // psi_o at the focal ring point
  float innerEdgeAngle = 0;  // psi_i at the focal ring point
  float innerEdgeDepth = 0;  // focal plane down to the inner edge
  float mainDepth = 0;       // inner edge up to the outer rim

  // Subreflector profile: height above the main-vertex plane against radius.
  SplineTable subProfile;
  float subTopHeight = 0;

  // Aperture mapping: feed angle against aperture radius, and the tables on
  // the grid of 201 radii from 0 to D/2.
  SplineTable apertureMap;
  ApertureTable apertureRadius{};
  ApertureTable apertureFeedAngle{};  // radians
  ApertureTable spreadFactor{};       // ray-tube factor, largest 1

  // Feed of the latest evaluation.
  float feedBeamwidth = 0;   // degrees
  float beamwidthLevel = 0;  // dB, sign ignored
  float feedExponent = 0;    // n of cos^n(theta/2), 0 for other forms
  float spilloverLossDb = 0;
  float taperLossDb = 0;
  ApertureTable apertureAmplitude{};  // largest 1

  // Patterns.
  float uPeak = 0;  // largest |integral| of the U-space tables since the feed
  float frequencyGHz = 0;
  std::int32_t lengthUnitCode = 0;  // 1 in, 2 ft, 3 mm, 4 m
  float wavelength = 0;             // in the user's unit
  float directivityDb = 0;
};

}  // namespace ringfocus
