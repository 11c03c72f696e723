#include "design/feed/phase_centre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "design/feed/corrugated_horn.h"
#include "design/feed/gaussian_beam.h"

namespace ringfocus {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(PhaseCentreTest, FindsAPointSourceMovedAlongTheAxis) {
  // A cos^8(theta/2) source at z = d radiates cos^8 exp(j k d cos theta),
  // here with a constant phase offset as well; d in wavelengths.
  const double wavelength = 0.03;
  const double k = 2 * kPi / wavelength;
  std::vector<double> angles;
  for (int i = 0; i <= 1800; ++i) angles.push_back(0.1 * i);
  for (double d : {-3.0, -0.4, 0.0, 1.7}) {
    SCOPED_TRACE(d);
    std::vector<std::complex<double>> co;
    for (double deg : angles) {
      const double t = deg * kPi / 180;
      co.push_back(std::polar(std::pow(std::cos(t / 2), 8),
                              0.7 + k * d * wavelength * std::cos(t)));
    }
    const auto z = phaseCentre(angles, co, wavelength, 60);
    ASSERT_TRUE(z.has_value());
    EXPECT_NEAR(*z, d * wavelength, wavelength / 100);
  }
}

TEST(PhaseCentreTest, TheMeanOfThePlanesAndItsRefusals) {
  // A Gaussian beam's waist is where its far field's phase is flat.
  std::vector<double> angles;
  for (int i = 0; i <= 900; ++i) angles.push_back(0.1 * i);
  FeedCuts cuts = gaussianBeamPattern({0.02, -0.05}, 0.025, angles);
  EXPECT_NEAR(*phaseCentre(cuts, 0.025, 30), -0.05, 1e-9);
  // Planes of two phase centres give their mean.
  cuts.h = gaussianBeamPattern({0.02, 0.01}, 0.025, angles).e;
  EXPECT_NEAR(*phaseCentre(cuts, 0.025, 30), -0.02, 1e-9);
  // No angle beyond the axis, no power, or mismatched lengths: nothing.
  EXPECT_FALSE(phaseCentre(angles, cuts.e.co, 0.025, 0).has_value());
  const std::vector<std::complex<double>> dark(angles.size(), 0.0);
  EXPECT_FALSE(phaseCentre(angles, dark, 0.025, 30).has_value());
  EXPECT_FALSE(phaseCentre(std::span(angles).first(10), cuts.e.co, 0.025, 30)
                   .has_value());
}

TEST(PhaseCentreTest, AFlaredHornsCentreLiesBehindItsAperture) {
  // Between the aperture and the flare's apex, nearer the apex as the
  // flare's phase error grows with frequency.
  std::vector<double> angles;
  for (int i = 0; i <= 1800; ++i) angles.push_back(0.1 * i);
  const CorrugatedHorn horn{0.0385, 12};
  const double apex = -horn.apertureRadius / std::tan(12 * kPi / 180);
  double last = 0;
  for (double ghz : {10.7, 11.7, 12.75}) {
    SCOPED_TRACE(ghz);
    const double wavelength = 0.299792458 / ghz;
    const auto z =
        phaseCentre(hornPattern(horn, wavelength, angles), wavelength, 20);
    ASSERT_TRUE(z.has_value());
    EXPECT_LT(*z, 0);
    EXPECT_GT(*z, apex);
    EXPECT_LT(*z, last);
    last = *z;
  }
}

}  // namespace
}  // namespace ringfocus
