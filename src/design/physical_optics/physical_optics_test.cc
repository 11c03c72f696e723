#include "design/physical_optics/physical_optics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace ringfocus {
namespace {

constexpr double kPi = std::numbers::pi;
const Complex kJ{0.0, 1.0};

// A flat ring-sampled surface z = 0, rho in [a, b], carrying the uniform
// current K x^ (jRho = K, jPhi = -K).
std::vector<CurrentRing> uniformSheet(double a, double b, int panels,
                                      Complex current) {
  std::vector<double> x, w;
  gaussLegendre(kPanelOrder, x, w);
  std::vector<CurrentRing> rings;
  const double h = (b - a) / panels;
  for (int p = 0; p < panels; ++p)
    for (int i = 0; i < kPanelOrder; ++i) {
      const double rho = a + (p + 0.5) * h + 0.5 * h * x[i];
      rings.push_back({rho, 0.0, rho * 0.5 * h * w[i], current, -current, 0});
    }
  return rings;
}

// The on-axis field of a disc of radius a carrying the physical-optics
// current K = 2 E0 / eta x^ of a normally incident plane wave, in closed
// form (the radial integral of the dipole field done exactly):
//   E_x = -(eta K / 2) e^{-jkz}
//         + (eta K / 2) [(1 + z^2/R^2)/2 + j (1 - z^2/R^2)/(2kR)] e^{-jkR},
//   H_y = (K / 2) [(z/R) e^{-jkR} - e^{-jkz}],   R = sqrt(z^2 + a^2).
TEST(PhysicalOpticsTest, FlatDiscOnAxisNearFieldHasItsClosedForm) {
  const double k = 2.0 * kPi;  // unit wavelength
  const double a = 10.0;
  const Complex K = 2.0 / kFreeSpaceImpedance;
  const auto disc = uniformSheet(0.0, a, 200, K);
  const double eta = kFreeSpaceImpedance;
  for (double z : {0.7, 3.0, 20.0, 150.0}) {
    SCOPED_TRACE(z);
    const double R = std::hypot(a, z);
    const double q = z * z / (R * R);
    const Complex eX =
        -0.5 * eta * K * std::exp(-kJ * k * z) +
        0.5 * eta * K * (0.5 * (1.0 + q) + kJ * (1.0 - q) / (2.0 * k * R)) *
            std::exp(-kJ * k * R);
    const Complex hY =
        0.5 * K * ((z / R) * std::exp(-kJ * k * R) - std::exp(-kJ * k * z));
    const RingField f = radiateRings(disc, 16, k, 0.0, z);
    EXPECT_NEAR(std::abs(f.eRho - eX), 0.0, 1e-6 * std::abs(eX));
    EXPECT_NEAR(std::abs(f.hPhi - hY), 0.0, 1e-6 * std::abs(hY));
    EXPECT_NEAR(std::abs(f.eZ), 0.0, 1e-9);
  }
}

}  // namespace
}  // namespace ringfocus
