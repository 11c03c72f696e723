// Heapsort of one array that carries two companion arrays along.
#pragma once

#include <cstdint>
#include <span>

namespace ringfocus {

// Sorts ra[0..n-1] into ascending order and moves rb and rc with it. Not
// stable; a comparison with NaN counts as false; the companions are only
// moved. n is cut to the shortest span; fewer than two elements are left as
// they are.
void sortWithCompanions(std::int32_t n, std::span<float> ra,
                        std::span<float> rb, std::span<float> rc);

}  // namespace ringfocus
