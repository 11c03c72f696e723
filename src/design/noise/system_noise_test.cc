#include "design/noise/system_noise.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ringfocus {
namespace {

struct ChainCase {
  double antennaK, lossDb, physicalK, lnaK, gainDb;
  double systemK, gOverT;  // worked by hand from the chain's formulas
};

constexpr ChainCase kChainCases[] = {
    // No loss: the LNA adds to the antenna.
    {30, 0, 290, 50, 50, 80, 50 - 10 * 1.9030899869919435},
    // 3.0103 dB halves the antenna and adds half of T_p.
    {30, 3.0102999566398120, 290, 50, 50, 15 + 145 + 50,
     50 - 3.0102999566398120 - 10 * 2.3222192947339191},
    // 1 dB at 300 K: 1/L = 0.79432823472428150.
    {100, 1, 300, 20, 40, 79.432823472428150 + 61.701529582715550 + 20,
     40 - 1 - 10 * 2.2071881397476294},
};

TEST(SystemNoiseTest, TheChainAddsItsLossAndItsLna) {
  for (const ChainCase& c : kChainCases) {
    SCOPED_TRACE(c.lossDb);
    const ReceiveChain chain{c.lossDb, c.physicalK, c.lnaK};
    const double ts = systemTemperature(c.antennaK, chain);
    EXPECT_NEAR(ts, c.systemK, 1e-9);
    EXPECT_NEAR(gOverTDb(c.gainDb, ts, chain), c.gOverT, 1e-9);
  }
}

TEST(SystemNoiseTest, AnAbsorberEmitsTheShareItAbsorbs) {
  EXPECT_EQ(withAbsorber(30, 0, 290), 30);
  EXPECT_EQ(withAbsorber(30, 1, 290), 290);
  EXPECT_NEAR(withAbsorber(30, 0.05, 290), 0.95 * 30 + 0.05 * 290, 1e-12);
}

}  // namespace
}  // namespace ringfocus
