/*
 * Samples the two reflector curves and every kRayEvery-th mapping ray of a solved geometry into
 * chart series, once for each half of the meridian plane. crossSectionDrawing does this afresh on
 * each call; fitsADrawing makes such a drawing only to measure its spans through drawingSpan.
 * withinRanges works on its own and shortens a step so that its end keeps clear of the range
 * edges.
 */
#include "drawing/cross_section_drawing.h"

#include <algorithm>
#include <cmath>

#include "design/aperture/aperture_table.h"
#include "design/aperture/mapping_rays.h"
#include "design/geometry/reflector_height.h"
#include "svg/palette.h"

namespace ringfocus::view {
namespace {

constexpr int kCurvePoints = 120;

}  // namespace

CrossSectionDrawing crossSectionDrawing(const SolvedGeometry& s) {
  CrossSectionDrawing d;
  const double D = s.mainDiameter, Ds = s.subDiameter;
  const Stroke reflector{colour::kInk, 3.2};
  const double innerHeight = parabolaHeight(s, s.subDiameter / 2);
  for (double side : {-1.0, 1.0}) {
    Series main{"", {}, reflector}, sub{"", {}, reflector};
    for (int i = 0; i <= kCurvePoints; ++i) {
      const double f = static_cast<double>(i) / kCurvePoints;
      const float r = static_cast<float>(Ds / 2 + f * (D - Ds) / 2);
      // Heights count from the inner edge at radius Ds/2, so the curve starts at height 0.
      main.points.push_back({side * r, parabolaHeight(s, r) - innerHeight});
      const float rs = static_cast<float>(f * Ds / 2);
      sub.points.push_back({side * rs, subreflectorHeight(s, rs)});
    }
    d.reflectors.push_back(std::move(main));
    d.reflectors.push_back(std::move(sub));
  }
  const double feedHeight = s.mainVertexToFeed;
  const auto rays = mappingRays(s);
  auto at = [&](const RayPoint& p, double side) {
    // A ray point has x along the axis from the feed and y across it, so the two swap here.
    return Point{side * p.y, feedHeight + p.x};
  };
  for (double side : {1.0, -1.0}) {
    for (int i = 0; i < kApertureSamples; i += kRayEvery) {
      const MappingRay& ray = rays[i];
      d.rays.push_back({"",
                        {at(ray.feed, side), at(ray.subreflector, side),
                         at(ray.focalRing, side), at(ray.mainReflector, side),
                         at(ray.aperture, side)},
                        {colour::kOrange, 0.9}});
    }
  }
  d.feed = {0, feedHeight};
  d.ring = at(rays[0].focalRing, 1);
  d.focalPlane = d.ring.y;
  return d;
}

bool fitsADrawing(const SolvedGeometry& s) {
  const CrossSectionDrawing d = crossSectionDrawing(s);
  const double limit = 20.0 * s.mainDiameter;
  return drawingSpan(d, &Point::x).span() <= limit &&
         drawingSpan(d, &Point::y).span() <= limit;
}

Range drawingSpan(const CrossSectionDrawing& d, double Point::*axis) {
  std::vector<Series> all = d.reflectors;
  all.insert(all.end(), d.rays.begin(), d.rays.end());
  return axis == &Point::x ? dataRangeX(all) : dataRangeY(all);
}

Point withinRanges(Point from, Point dir, double k, Range x, Range y) {
  auto limit = [&k](double at, double step, Range r) {
    const double lo = r.lo + 0.1 * r.span(), hi = r.hi - 0.1 * r.span();
    // For a range of 0 to 10 the margins are 1 and 9: from 5 with a step of 2, k is at most (9 -
    // 5) / 2 = 2.
    if (step > 0) k = std::min(k, (hi - at) / step);
    if (step < 0) k = std::min(k, (lo - at) / step);
  };
  limit(from.x, dir.x, x);
  limit(from.y, dir.y, y);
  // A start beyond the margin that heads outward gives a negative k; 0 keeps it in place.
  k = std::max(k, 0.0);
  return {from.x + k * dir.x, from.y + k * dir.y};
}

}  // namespace ringfocus::view
