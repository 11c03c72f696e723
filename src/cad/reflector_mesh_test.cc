#include "cad/reflector_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "cad_reference.h"

namespace ringfocus {
namespace {

using testing::cadCases;
using testing::distanceFromCurve;
using testing::distanceFromSubEllipse;
using testing::mainHeightClosedForm;

using Point = std::array<double, 3>;

Point mix(const Point& a, const Point& b, const Point& c, double wa, double wb,
          double wc) {
  return {wa * a[0] + wb * b[0] + wc * c[0], wa * a[1] + wb * b[1] + wc * c[1],
          wa * a[2] + wb * b[2] + wc * c[2]};
}

// Distance of a point from the boundary of a reflector's solid: the
// reflecting surface, its copy at the back, and the rims' cylinders.
double distanceFromSolid(const ExactDesign& g, Reflector which,
                         const ReflectorSolid& solid, const Point& p) {
  const double rho = std::hypot(p[0], p[1]);
  const double D = g.inputs.mainDiameter;
  double best;
  if (which == Reflector::kMain) {
    auto height = [&](double r) {
      return mainHeightClosedForm(g.inputs, g.axisOffset, r);
    };
    best = std::min(distanceFromCurve(height, rho, p[2], 0, D),
                    distanceFromCurve(height, rho, p[2], solid.backOffset, D));
  } else {
    best = std::min(distanceFromSubEllipse(g, rho, p[2], 0),
                    distanceFromSubEllipse(g, rho, p[2], solid.backOffset));
  }
  best = std::min(best, std::abs(rho - solid.outerRadius));
  if (solid.innerRadius > 0)
    best = std::min(best, std::abs(rho - solid.innerRadius));
  return best;
}

// Closed and oriented: every edge is met once in each direction, so each
// is shared by exactly two triangles that agree on the side they face; the
// volume by the divergence theorem is positive (outward normals) and near
// pi (r2^2 - r1^2) t, the inscribed polygons losing at most the tolerance
// over the radius; every centroid and edge midpoint within the tolerance of
// the exact solid.
TEST(ReflectorMeshTest, ClosedOrientedAndWithinTheTolerance) {
  for (const auto& c : cadCases()) {
    const auto g = solveExactDesign(c.inputs);
    ASSERT_TRUE(g);
    const auto model = cadModel(*g, defaultThickness(*g));
    ASSERT_TRUE(model);
    const double tolerance = defaultChordalTolerance(*g);
    for (Reflector which : {Reflector::kMain, Reflector::kSub}) {
      SCOPED_TRACE(c.name + (which == Reflector::kMain ? " main" : " sub"));
      const ReflectorSolid& solid =
          which == Reflector::kMain ? model->main : model->sub;
      const TriangleMesh mesh = reflectorMesh(*model, which, tolerance);
      std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
      double volume = 0;
      double farthest = 0;
      for (const auto& t : mesh.triangles) {
        for (int k = 0; k < 3; ++k) edges.push_back({t[k], t[(k + 1) % 3]});
        const Point& a = mesh.vertices[t[0]];
        const Point& b = mesh.vertices[t[1]];
        const Point& v = mesh.vertices[t[2]];
        volume += (a[0] * (b[1] * v[2] - b[2] * v[1]) -
                   a[1] * (b[0] * v[2] - b[2] * v[0]) +
                   a[2] * (b[0] * v[1] - b[1] * v[0])) /
                  6;
        for (const Point& q :
             {mix(a, b, v, 1 / 3., 1 / 3., 1 / 3.), mix(a, b, v, .5, .5, 0),
              mix(a, b, v, 0, .5, .5), mix(a, b, v, .5, 0, .5)}) {
          farthest = std::max(farthest, distanceFromSolid(*g, which, solid, q));
        }
      }
      std::sort(edges.begin(), edges.end());
      for (std::size_t i = 0; i < edges.size(); ++i) {
        const auto [a, b] = edges[i];
        ASSERT_TRUE(i + 1 == edges.size() || edges[i + 1] != edges[i])
            << "edge " << a << "-" << b << " twice in one direction";
        ASSERT_TRUE(
            std::binary_search(edges.begin(), edges.end(), std::pair{b, a}))
            << "edge " << a << "-" << b << " open";
      }
      EXPECT_LE(farthest, tolerance);
      EXPECT_GT(farthest, tolerance / 10);  // not needlessly fine
      const double r1 = solid.innerRadius, r2 = solid.outerRadius;
      const double exact =
          std::numbers::pi * (r2 * r2 - r1 * r1) * model->thickness;
      EXPECT_GT(volume, 0);
      EXPECT_NEAR(volume, exact, exact * 2 * tolerance / r2);
    }
  }
}

// The bytes: 80-byte header, count, 50 bytes a triangle; normals of unit
// length pointing the way the corners turn; corners as floats of the mesh.
TEST(ReflectorMeshTest, BinaryStlCarriesTheMesh) {
  const auto g = solveExactDesign(cadCases().front().inputs);
  ASSERT_TRUE(g);
  const auto model = cadModel(*g, 0.1);
  ASSERT_TRUE(model);
  const TriangleMesh mesh = reflectorMesh(*model, Reflector::kSub, 0.01);
  const std::string bytes = stlBytes(mesh, "ringfocus subreflector");
  ASSERT_EQ(bytes.size(), 84 + 50 * mesh.triangles.size());
  EXPECT_EQ(bytes.substr(0, 23), "ringfocus subreflector ");
  EXPECT_EQ(bytes.substr(22, 58), std::string(58, ' '));
  std::uint32_t count = 0;
  std::memcpy(&count, bytes.data() + 80, 4);
  EXPECT_EQ(count, mesh.triangles.size());
  for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
    float f[12];
    std::memcpy(f, bytes.data() + 84 + 50 * i, sizeof f);
    const auto& t = mesh.triangles[i];
    for (int k = 0; k < 3; ++k) {
      for (int axis = 0; axis < 3; ++axis)
        ASSERT_EQ(f[3 + 3 * k + axis], float(mesh.vertices[t[k]][axis]));
    }
    const double e1[3] = {f[6] - f[3], f[7] - f[4], f[8] - f[5]};
    const double e2[3] = {f[9] - f[3], f[10] - f[4], f[11] - f[5]};
    const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1],
                         e1[2] * e2[0] - e1[0] * e2[2],
                         e1[0] * e2[1] - e1[1] * e2[0]};
    EXPECT_NEAR(std::hypot(f[0], f[1], f[2]), 1.0, 1e-6);
    EXPECT_GT(n[0] * f[0] + n[1] * f[1] + n[2] * f[2], 0);
  }
}

}  // namespace
}  // namespace ringfocus
