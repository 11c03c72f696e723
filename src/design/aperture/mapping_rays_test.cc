#include "design/aperture/mapping_rays.h"

#include <gtest/gtest.h>

#include <cmath>

#include "design/aperture/aperture_mapping.h"
#include "design/aperture/aperture_table.h"
#include "design/geometry/design_solution.h"

namespace ringfocus {
namespace {

struct Design {
  const char* name;
  float F, D, Ds, answer;
};

constexpr Design kDesigns[] = {
    {"typical", 8, 20, 3, 0.6f},
    {"subtended angle 60", 10, 40, 4, -60},
    {"millimetres", 1200, 3000, 450, 0.6f},
};

SolvedGeometry solved(const Design& d) {
  SolvedGeometry state;
  solveInputs(state, {d.F, d.D, d.Ds, d.answer});
  return state;
}

// The mapping's spline knots are the rays' radii and angles, bit for bit
// (the radii of these designs already ascend, so the sort keeps them).
TEST(MappingRaysTest, LandingRadiiAreTheMappingsBitForBit) {
  for (const Design& d : kDesigns) {
    SCOPED_TRACE(d.name);
    const SolvedGeometry state = solved(d);
    const ApertureMapping mapping = apertureMappingOf(state);
    const auto rays = mappingRays(state);
    for (int i = 0; i < kApertureSamples; ++i) {
      ASSERT_EQ(rays[i].radius, mapping.rays.x[i]) << "ray " << i;
      ASSERT_EQ(rays[i].theta, mapping.rays.y[i]) << "ray " << i;
    }
  }
}

// Geometric facts of a ring-focus design, checked in double: each
// subreflector point lies on the ellipse with foci feed and ring point (sum
// of distances 2a); the ray reflected off the paraboloid at its main
// reflector point, by the paraboloid's own normal, leaves parallel to the
// axis; it lands between the subreflector's shadow Ds/2 and the rim D/2.
TEST(MappingRaysTest, RaysLeaveTheMainReflectorParallelToTheAxis) {
  constexpr double kParallel = 2e-4;  // radians, single-precision geometry
  for (const Design& d : kDesigns) {
    SCOPED_TRACE(d.name);
    const SolvedGeometry state = solved(d);
    const double F = state.focalLength, r0 = state.axisOffset;
    // The axis offset is solved to 1e-5 and the geometry is single
    // precision: the rim ray lands within a few 1e-5 D of the rim.
    const double tolerance = 5e-5 * state.mainDiameter;
    for (const MappingRay& ray : mappingRays(state)) {
      const double sx = ray.subreflector.x, sy = ray.subreflector.y;
      const double fx = ray.focalRing.x, fy = ray.focalRing.y;
      EXPECT_NEAR(std::hypot(sx, sy) + std::hypot(sx - fx, sy - fy),
                  state.ellipse2a, tolerance);
      const double mx = ray.mainReflector.x, my = ray.mainReflector.y;
      // Incoming direction from the ring point; the paraboloid about the
      // ring point, x = xF - F + (y - d)^2/(4F), has normal (-1, (y-d)/2F).
      double vx = mx - fx, vy = my - fy;
      const double v = std::hypot(vx, vy);
      vx /= v, vy /= v;
      double nx = -1, ny = (my - r0) / (2 * F);
      const double n = std::hypot(nx, ny);
      nx /= n, ny /= n;
      const double dot = vx * nx + vy * ny;
      const double ox = vx - 2 * dot * nx, oy = vy - 2 * dot * ny;
      EXPECT_LT(std::fabs(std::atan2(oy, ox)), kParallel)
          << "ray " << ray.theta;
      EXPECT_GE(ray.radius, d.Ds / 2 - tolerance);
      EXPECT_LE(ray.radius, d.D / 2 + tolerance);
      EXPECT_EQ(ray.aperture.y, ray.radius);
    }
  }
}

}  // namespace
}  // namespace ringfocus
