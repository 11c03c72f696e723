// The meridian drawing of a solved design, in data coordinates for a
// chart: radius across (negative on the far half), height above the
// main-vertex plane. Shared by the whole cross-section and its detail.
#pragma once

#include <vector>

#include "design/geometry/solved_geometry.h"
#include "svg/chart.h"

namespace ringfocus::view {

inline constexpr int kRayEvery = 20;  // 11 of the 201 mapping rays a side

struct CrossSectionDrawing {
  std::vector<Series> reflectors, rays;
  Point feed, ring;  // the feed and the focal ring point on the near half
  double focalPlane = 0;
};

CrossSectionDrawing crossSectionDrawing(const SolvedGeometry& geometry);

// False for a geometry that runs off to beyond 20 main diameters: a
// drawing to scale shows nothing useful of it.
bool fitsADrawing(const SolvedGeometry& geometry);

// from + k dir for the largest k up to `k` that stays inside the ranges,
// a tenth of their spans in from the edges.
Point withinRanges(Point from, Point dir, double k, Range x, Range y);

// The range of the x (or y) of every reflector and ray point.
Range drawingSpan(const CrossSectionDrawing& d, double Point::*axis);

}  // namespace ringfocus::view
