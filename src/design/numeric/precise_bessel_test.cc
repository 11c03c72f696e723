/*
 * Scans both functions against the standard library, keeping each one's worst error, then pins
 * parity and the values at zero.
 */
#include "design/numeric/precise_bessel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ringfocus {
namespace {

TEST(PreciseBesselTest, TracksTheStandardLibrary) {
  // Every 0.01 up to 150, both branches and the switch between them.
  double worst0 = 0, worst1 = 0;
  for (int i = 0; i <= 15000; ++i) {
    // Scaling the index avoids a running sum's drift; i = 1200 brings x to the switch at 12.
    const double x = 0.01 * i;
    worst0 = std::max(
        worst0, std::fabs(preciseBesselJ0(x) - std::cyl_bessel_j(0.0, x)));
    worst1 = std::max(
        worst1, std::fabs(preciseBesselJ1(x) - std::cyl_bessel_j(1.0, x)));
  }
  EXPECT_LT(worst0, 1e-12);
  EXPECT_LT(worst1, 1e-12);
  // Parity is compared exactly, without a tolerance, so a sign change may not alter even the last
  // bit.
  EXPECT_EQ(preciseBesselJ0(-3.5), preciseBesselJ0(3.5));
  EXPECT_EQ(preciseBesselJ1(-3.5), -preciseBesselJ1(3.5));
  EXPECT_EQ(preciseBesselJ0(0), 1.0);
  EXPECT_EQ(preciseBesselJ1(0), 0.0);
}

}  // namespace
}  // namespace ringfocus
