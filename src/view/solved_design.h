// A design as its figures draw it: the solved state, the unit its lengths
// are in and the texts its labels quote. The viewer quotes the values its
// report printed; a program that has only the state prints them from it.
#pragma once

#include <string>

#include "design/design_state.h"

namespace ringfocus::view {

struct SolvedDesign {
  // Solved, its aperture mapped, every dimension a number; outlives this.
  const DesignState& state;
  std::string unit;  // "m", "mm", "in" or "ft"; empty when none is known
  // Lengths in `unit`, the tilt in degrees, as plain printed numbers.
  std::string axisOffset, axisTilt, mainVertexToFeed;
};

// The labels printed from `state` with the decimals of the dialog's
// dimension block (offset 5, vertex to feed 4, tilt 2).
SolvedDesign solvedDesign(const DesignState& state, std::string unit);

}  // namespace ringfocus::view
