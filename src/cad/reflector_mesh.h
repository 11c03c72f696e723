// A reflector's solid as a closed triangle mesh with a chordal tolerance,
// its vertices on the exact surfaces (not on the fitted curves), and the
// binary STL file that carries it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/reflector_profiles.h"

namespace ringfocus {

struct TriangleMesh {
  std::vector<std::array<double, 3>> vertices;
  // Counter-clockwise seen from outside the solid.
  std::vector<std::array<std::uint32_t, 3>> triangles;
};

// The chordal tolerance used when none is given: D/10,000.
double defaultChordalTolerance(const ExactDesign& design);

// The closed mesh of one reflector's solid: no point of a triangle is
// farther than `tolerance` (> 0) from the solid's exact surface. Rings of
// the exact profile at half the tolerance, and as many segments around the
// axis as keep the outer circle's chords within the other half.
TriangleMesh reflectorMesh(const CadModel& model, Reflector which,
                           double tolerance);

// A binary STL file: an 80-byte header (`header`, cut or padded with
// blanks; it must not begin with "solid"), the triangle count, and each
// triangle as its unit normal and three corners in single precision,
// little-endian.
std::string stlBytes(const TriangleMesh& mesh, const std::string& header);

}  // namespace ringfocus
