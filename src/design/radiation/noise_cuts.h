// The whole sphere as the antenna temperature takes it: the E- and H-plane
// power cuts from the beam axis to the back, each angle labelled with the
// part of the antenna its power comes from.
#pragma once

#include <vector>

#include "design/noise/antenna_temperature.h"
#include "design/radiation/radiation.h"

namespace ringfocus {

struct NoiseCuts {
  PowerCuts cuts;                    // total gain (co- and cross-polar)
  std::vector<NoiseRegion> regions;  // one per angle of the cuts
};

// On the compliance cuts' angles (0 .. 180 deg): mainBeam inside the
// subreflector's edge as the feed sees it, pastSubreflector from there to
// the main rim as the feed sees it, pastMainRim where the E- or H-plane
// marks main-reflector spillover, rest elsewhere.
NoiseCuts noiseCutsOf(const WholeSphere& sphere, int threads = 1);

}  // namespace ringfocus
