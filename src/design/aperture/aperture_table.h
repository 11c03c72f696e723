// A table on the aperture grid: one value at each of the 201 radii from the
// axis (index 0) to the rim (index 200) at steps of D/400.
#pragma once

#include <array>

namespace ringfocus {

inline constexpr int kApertureSamples = 201;

using ApertureTable = std::array<float, kApertureSamples>;

}  // namespace ringfocus
