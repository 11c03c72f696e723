// What to build from a design: its dimensions as the dialog's dimension
// block names them, the feed's phase centre and both reflectors' generating
// curves, all from the exact geometry in one frame: radius from the axis
// and height above the main-vertex plane (through the main reflector's
// inner edge), up toward the subreflector.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "design/geometry/exact_design.h"

namespace ringfocus::study {

struct NamedDimension {
  std::string_view key;    // as the module's Design attributes
  std::string_view label;  // as the page shows it
  double value;
};

struct ProfilePoint {
  double rho, z;
};

struct BestGeometry {
  std::array<NamedDimension, 9> dimensions;
  ProfilePoint feed;               // the feed's phase centre, on the axis
  std::vector<ProfilePoint> main;  // inner edge (Ds/2) to rim (D/2)
  std::vector<ProfilePoint> sub;   // axis to rim
};

// `points` samples of each curve (at least 2).
BestGeometry bestGeometry(const ExactDesign& design, int points);

}  // namespace ringfocus::study
