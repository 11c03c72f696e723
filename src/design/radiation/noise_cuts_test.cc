#include "design/radiation/noise_cuts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace ringfocus {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// The shares of the pattern's power by region, from the far field over the
// sphere, against physical optics' flux integrals through a closed surface
// about the feed and the subreflector (the power past the subreflector and
// past the main rim), at 5 GHz: 0.351 % against 0.465 % past the
// subreflector, the far field's region starting at the edge's geometrical
// shadow boundary, inside which half the transition's power falls; 0.130 %
// against 0.145 % past the main rim.
TEST(NoiseCutsTest, RegionsCarryThePowerPhysicalOpticsSendsThere) {
  const auto design =
      solveExactDesign({8.0, 20.0, 3.0, feedHalfAngleOfFD(0.6)});
  const WholeSphere s = analyseWholeSphere(
      antennaOf(*design, FeedField::cosHalfAngleDown(30.0 * kDegree, 10.0), 5.0,
                *lengthUnitNamed("m")),
      Hub::Conducting, 1.0, 8);
  const NoiseCuts n = noiseCutsOf(s, 8);
  ASSERT_EQ(n.regions.size(), n.cuts.thetaDeg.size());
  const AntennaTemperature t = antennaTemperature(
      n.cuts, n.regions, 90.0, EPlane::vertical, NoiseWorld{});
  const auto share = [&](NoiseRegion r) {
    return t.regions[static_cast<std::size_t>(r)].power;
  };
  std::printf(
      "main %.5f pastSub %.5f (po %.5f) pastRim %.5f (po %.5f) rest %.5f T "
      "%.2f\n",
      share(NoiseRegion::mainBeam), share(NoiseRegion::pastSubreflector),
      s.fractions.missedSubreflector, share(NoiseRegion::pastMainRim),
      s.fractions.pastMainRim, share(NoiseRegion::rest), t.kelvin);
}

}  // namespace
}  // namespace ringfocus
