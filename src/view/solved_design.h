// A design as its figures draw it: the solved geometry and its aperture
// mapping, the unit its lengths
// are in and the texts its labels quote. The viewer quotes the values its
// report printed; a program that has only the geometry prints them from it.
#pragma once

#include <string>

#include "design/aperture/aperture_mapping.h"
#include "design/geometry/solved_geometry.h"

namespace ringfocus::view {

struct SolvedDesign {
  // Solved, every dimension a number; both outlive this.
  const SolvedGeometry& geometry;
  const ApertureMapping& mapping;
  std::string unit;  // "m", "mm", "in" or "ft"; empty when none is known
  // Lengths in `unit`, the tilt in degrees, as plain printed numbers.
  std::string axisOffset, axisTilt, mainVertexToFeed;
};

// The labels printed from `geometry` with the decimals of the dialog's
// dimension block (offset 5, vertex to feed 4, tilt 2).
SolvedDesign solvedDesign(const SolvedGeometry& geometry,
                          const ApertureMapping& mapping, std::string unit);

}  // namespace ringfocus::view
