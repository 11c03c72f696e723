#include "drawing/cross_section_drawing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "design/aperture/aperture_mapping.h"
#include "design/geometry/design_solution.h"
#include "design/geometry/reflector_height.h"

namespace ringfocus::view {
namespace {

// What the cross-section draws, checked against the geometry it shows: each
// ray starts at the feed on the axis, meets the subreflector beyond the
// axis, passes the focal ring point, and leaves the main reflector parallel
// to the axis (its last leg vertical) at a radius between Ds/2 and D/2, on
// the main reflector's drawn curve.
TEST(CrossSectionDrawingTest, RaysGoFromTheFeedOverBothReflectorsOut) {
  SolvedGeometry s;
  solveInputs(s, {8, 20, 3, 0.6f});
  const CrossSectionDrawing d = crossSectionDrawing(s);
  ASSERT_EQ(d.rays.size(), 22u);  // 11 on each half
  const double tolerance = 1e-4 * s.mainDiameter;
  const double innerHeight = parabolaHeight(s, s.subDiameter / 2);
  for (const Series& ray : d.rays) {
    ASSERT_EQ(ray.points.size(), 5u);
    const Point feed = ray.points[0], sub = ray.points[1], ring = ray.points[2],
                main = ray.points[3], out = ray.points[4];
    EXPECT_EQ(feed.x, 0);
    EXPECT_NEAR(feed.y, s.mainVertexToFeed, 1e-6);
    // Beyond the axis from the ring point and the main reflector point.
    EXPECT_LE(sub.x * ring.x, 0);
    EXPECT_NEAR(sub.y, subreflectorHeight(s, std::fabs(sub.x)), 1e-3);
    EXPECT_NEAR(std::fabs(ring.x), s.axisOffset, 1e-6);
    const double side = main.x > 0 ? 1 : -1;
    EXPECT_GE(side * main.x, s.subDiameter / 2 - tolerance);
    EXPECT_LE(side * main.x, s.mainDiameter / 2 + 5 * tolerance);
    const float r = static_cast<float>(side * main.x);
    EXPECT_NEAR(main.y, parabolaHeight(s, r) - innerHeight, tolerance);
    // Sub, ring and main point lie on one line: the ray through the focus.
    const double cross = (ring.x - sub.x) * (main.y - sub.y) -
                         (ring.y - sub.y) * (main.x - sub.x);
    EXPECT_NEAR(cross, 0, 1e-3);
    EXPECT_EQ(out.x, main.x);  // parallel to the axis
    EXPECT_GT(out.y, main.y);
  }
}

}  // namespace
}  // namespace ringfocus::view
