/*
 * Turns a profile curve into a solid by sweeping it around the axis twice, at two heights, and
 * joining the two layers at their rims; the result can then be packed as binary STL. Triangles
 * refer to shared vertices by index, and neighbouring faces must use the same indices for the mesh
 * to be closed. Orientation is carried only by the order of the three corners, from which the STL
 * normals are later computed.
 */
#include "cad/reflector_mesh.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "design/units.h"

namespace ringfocus {
namespace {

static_assert(std::endian::native == std::endian::little,
              "STL is little-endian; this writer copies floats as they are");

constexpr int kLargestSegments = 1 << 16;

// Segments around the axis so that the chord of a circle of `radius` stays
// within `sag`: radius (1 - cos(pi/n)) <= sag; a multiple of 4.
int segmentsAround(double radius, double sag) {
  // For radius 1 and sag 0.01, n = 20 still leaves 0.0123 and n = 24 gives 0.0086, so 24 is
  // returned. The cap ends the search even if the sag is not yet met.
  int n = 8;
  while (n < kLargestSegments && radius * (1 - std::cos(kPiDouble / n)) > sag)
    n += 4;
  return n;
}

void append(std::string& out, const void* bytes, std::size_t size) {
  out.append(static_cast<const char*>(bytes), size);
}

}  // namespace

double defaultChordalTolerance(const ExactDesign& g) {
  return g.inputs.mainDiameter / 10000.0;
}

TriangleMesh reflectorMesh(const CadModel& model, Reflector which,
                           double tolerance) {
  const ReflectorSolid& solid =
      which == Reflector::kMain ? model.main : model.sub;
  const std::vector<ProfilePoint> front =
      exactProfile(model.design, which, tolerance / 2);
  const int rings = static_cast<int>(front.size());
  const int n = segmentsAround(solid.outerRadius, tolerance / 2);
  // The lower layer is the main reflector's back or the subreflector's
  // front; the upper the other.
  const double lowerShift = std::min(0.0, solid.backOffset);
  // The main reflector's offset is -thickness, giving shifts -thickness and 0; the subreflector's
  // is +thickness, giving 0 and +thickness. The lower layer therefore lies beneath the upper for
  // both.
  const double upperShift = std::max(0.0, solid.backOffset);
  // The exact comparison works because exactProfile sets the subreflector's first rho to a literal
  // 0.0.
  const bool closedOnAxis = front.front().rho == 0;

  TriangleMesh mesh;
  // Vertex (layer, ring, segment); a ring on the axis is one vertex.
  std::vector<std::uint32_t> start(2 * rings);
  for (int layer = 0; layer < 2; ++layer) {
    const double shift = layer == 0 ? lowerShift : upperShift;
    for (int i = 0; i < rings; ++i) {
      start[layer * rings + i] =
          static_cast<std::uint32_t>(mesh.vertices.size());
      const ProfilePoint p = front[i];
      const int count = (i == 0 && closedOnAxis) ? 1 : n;
      for (int j = 0; j < count; ++j) {
        const double phi = 2 * kPiDouble * j / n;
        mesh.vertices.push_back(
            {p.rho * std::cos(phi), p.rho * std::sin(phi), p.z + shift});
      }
    }
  }
  auto at = [&](int layer, int ring, int j) -> std::uint32_t {
    if (ring == 0 && closedOnAxis) return start[layer * rings];
    // The modulo brings segment n back to vertex 0, so the last strip closes on the same vertices
    // instead of on copies of them.
    return start[layer * rings + ring] + static_cast<std::uint32_t>(j % n);
  };
  auto face = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c,
                  bool flip) {
    // Swapping two corners reverses the winding and so the side the triangle faces.
    if (flip)
      mesh.triangles.push_back({a, c, b});
    else
      mesh.triangles.push_back({a, b, c});
  };
  for (int layer = 0; layer < 2; ++layer) {
    // Outward: down for the lower layer, up for the upper.
    const bool flip = layer == 0;
    for (int i = 0; i + 1 < rings; ++i) {
      for (int j = 0; j < n; ++j) {
        const auto a = at(layer, i, j), b = at(layer, i + 1, j);
        const auto c = at(layer, i + 1, j + 1), d = at(layer, i, j + 1);
        // Inner, outer, next outer runs counter-clockwise seen from above, hence unflipped for the
        // upper layer.
        face(a, b, c, flip);
        // On the axis a and d are the same vertex, so the second triangle would have no area.
        if (!(i == 0 && closedOnAxis)) face(a, c, d, flip);
      }
    }
  }
  // The rims' cylinders, outward away from the axis at the outer radius
  // and toward it at the inner.
  for (int ring : {rings - 1, 0}) {
    // A profile that starts on the axis has no hole, so there is no inner wall to build.
    if (ring == 0 && closedOnAxis) continue;
    const bool flip = ring == 0;
    for (int j = 0; j < n; ++j) {
      const auto top = at(1, ring, j), top1 = at(1, ring, j + 1);
      const auto low = at(0, ring, j), low1 = at(0, ring, j + 1);
      face(top, low, low1, flip);
      face(top, low1, top1, flip);
    }
  }
  return mesh;
}

std::string stlBytes(const TriangleMesh& mesh, const std::string& header) {
  // The header must fill exactly 80 bytes, since the count is read at offset 80.
  std::string out = header.substr(0, 80);
  out.resize(80, ' ');
  const auto count = static_cast<std::uint32_t>(mesh.triangles.size());
  out.reserve(84 + 50 * std::size_t{count});
  append(out, &count, 4);
  for (const auto& t : mesh.triangles) {
    const auto& a = mesh.vertices[t[0]];
    const auto& b = mesh.vertices[t[1]];
    const auto& c = mesh.vertices[t[2]];
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    // The cross product of two edges points to the side from which the corners turn
    // counter-clockwise; it is taken in double precision, before the corners are rounded to float.
    double nrm[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                     u[0] * v[1] - u[1] * v[0]};
    const double length =
        std::sqrt(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2]);
    float record[12];
    for (int k = 0; k < 3; ++k) {
      // A triangle without area gets a zero normal rather than a division by zero.
      record[k] = length > 0 ? static_cast<float>(nrm[k] / length) : 0.0f;
      record[3 + k] = static_cast<float>(a[k]);
      record[6 + k] = static_cast<float>(b[k]);
      record[9 + k] = static_cast<float>(c[k]);
    }
    // The 48 bytes of floats and the 2 of attributes are appended separately, because a struct
    // holding both would normally be padded beyond 50.
    append(out, record, sizeof record);
    const std::uint16_t attributes = 0;
    append(out, &attributes, 2);
  }
  return out;
}

}  // namespace ringfocus
