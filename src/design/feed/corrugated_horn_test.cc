#include "design/feed/corrugated_horn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "design/feed/feed_cuts.h"
#include "design/feed/gaussian_beam.h"

namespace ringfocus {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180;

std::vector<double> anglesTo180(double step) {
  std::vector<double> angles;
  for (int i = 0; i * step <= 180 + 1e-9; ++i) angles.push_back(i * step);
  return angles;
}

// The first zero of J0, found here by bisection on the standard library's.
double firstZero() {
  double lo = 2, hi = 3;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (std::cyl_bessel_j(0.0, mid) > 0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// (1/4 pi) times the integral of |co|^2 over the sphere, by the trapezoidal
// rule in theta with sin(theta), for a pattern of revolution.
double radiatedOverAperture(const FeedCuts& cuts) {
  double sum = 0;
  for (std::size_t i = 1; i < cuts.thetaDeg.size(); ++i) {
    const double t0 = cuts.thetaDeg[i - 1] * kDeg, t1 = cuts.thetaDeg[i] * kDeg;
    sum += 0.5 * (t1 - t0) *
           (std::norm(cuts.e.co[i - 1]) * std::sin(t0) +
            std::norm(cuts.e.co[i]) * std::sin(t1));
  }
  return 0.5 * sum;
}

TEST(CorrugatedHornTest, WithoutFlareItIsTheClosedFormOfTheHE11Aperture) {
  const double j01 = firstZero();
  EXPECT_NEAR(kBesselJ0FirstZero, j01, 1e-14);
  const std::vector<double> angles = anglesTo180(0.1);
  for (double diameter : {2.0, 3.0, 5.0, 12.0}) {  // wavelengths
    SCOPED_TRACE(diameter);
    const double ka = kPi * diameter;
    const FeedCuts cuts = hornPattern({0.5 * diameter, 0}, 1.0, angles);
    // On the axis the gain is (2 k a / j01)^2: 69 % of the uniform disc's.
    EXPECT_NEAR(std::norm(cuts.e.co[0]) / std::pow(2 * ka / j01, 2), 1, 1e-10);
    int compared = 0;
    for (std::size_t i = 0; i < angles.size(); ++i) {
      const double t = angles[i] * kDeg;
      const double u = ka * std::sin(t);
      if (std::fabs(u - j01) < 1e-4) continue;  // 0/0 in the closed form
      const double closed = std::cyl_bessel_j(0.0, u) /
                            (1 - std::pow(u / j01, 2)) * 0.5 *
                            (1 + std::cos(t));
      const double closedDb = 20 * std::log10(std::fabs(closed));
      if (closedDb < -30) continue;
      const double db =
          10 * std::log10(std::norm(cuts.e.co[i]) / std::norm(cuts.e.co[0]));
      ASSERT_NEAR(db, closedDb, 0.01) << angles[i];
      EXPECT_EQ(cuts.e.co[i], cuts.h.co[i]);
      EXPECT_EQ(cuts.e.cross[i], 0.0);
      ++compared;
    }
    EXPECT_GT(compared, 100);
  }
}

TEST(CorrugatedHornTest, RadiatesThePowerThroughItsAperture) {
  // The aperture's power is pi a^2 J1(j01)^2; the gain is referred to it,
  // so the sphere's integral of |co|^2 / 4 pi is 1. (The residual of the
  // Huygens aperture grows with the flare's phase error: 1.4e-3 for a
  // 2-wavelength aperture flared 12 degrees.)
  const std::vector<double> angles = anglesTo180(0.05);
  for (double flare : {0.0, 5.0, 12.0}) {
    for (double diameter : {3.0, 6.0}) {
      SCOPED_TRACE(testing::Message() << flare << " deg, " << diameter);
      const FeedCuts cuts = hornPattern({0.5 * diameter, flare}, 1.0, angles);
      EXPECT_NEAR(radiatedOverAperture(cuts), 1, 1e-3);
    }
  }
}

// The horn's E-plane field, by a plain sum over a Cartesian grid on the
// aperture of J0(j01 r/a) exp(-j k (sqrt(R0^2 + r^2) - R0)) exp(j k x sin).
class PlainAperture {
 public:
  PlainAperture(double a, double flareDeg, double wavelength, int cells)
      : k_(2 * kPi / wavelength), h_(a / cells) {
    const double r0 = a / std::tan(flareDeg * kDeg);
    const double j01 = firstZero();
    // One quadrant, by symmetry, collapsed onto x.
    for (int i = 0; i < cells; ++i) {
      const double x = (i + 0.5) * h_;
      std::complex<double> column = 0;
      for (int j = 0; j < cells; ++j) {
        const double y = (j + 0.5) * h_;
        const double r = std::hypot(x, y);
        if (r >= a) break;
        column += std::cyl_bessel_j(0.0, j01 * r / a) *
                  std::polar(1.0, -k_ * (std::hypot(r0, r) - r0));
      }
      x_.push_back(x);
      column_.push_back(column);
    }
  }
  double levelDb(double thetaDeg) const {
    return 20 * std::log10(std::abs(field(thetaDeg)) / std::abs(field(0)));
  }
  // The first angle of the given level, by bisection from the axis.
  double angleOf(double levelDb) const {
    double lo = 0, hi = 90;
    for (int i = 0; i < 50; ++i) {
      const double mid = 0.5 * (lo + hi);
      (this->levelDb(mid) > levelDb ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  }

 private:
  std::complex<double> field(double thetaDeg) const {
    const double s = std::sin(thetaDeg * kDeg);
    std::complex<double> sum = 0;
    for (std::size_t i = 0; i < x_.size(); ++i)
      sum += column_[i] * std::cos(k_ * x_[i] * s);
    return sum * 0.5 * (1 + std::cos(thetaDeg * kDeg));
  }

  double k_, h_;
  std::vector<double> x_;
  std::vector<std::complex<double>> column_;
};

TEST(CorrugatedHornTest, TheFlaredBeamwidthFollowsTheApertureIntegral) {
  // A 77 mm aperture flared 12 degrees, across the Ku receive band.
  const CorrugatedHorn horn{0.0385, 12};
  const std::vector<double> angles = anglesTo180(0.05);
  std::vector<double> widths;
  for (double ghz : {10.7, 11.7, 12.75}) {
    SCOPED_TRACE(ghz);
    const double wavelength = 0.299792458 / ghz;
    const FeedCuts cuts = hornPattern(horn, wavelength, angles);
    const auto width = levelAngleDeg(cuts.thetaDeg, cuts.e.co, -12);
    ASSERT_TRUE(width.has_value());
    const PlainAperture plain(horn.apertureRadius, 12, wavelength, 400);
    EXPECT_NEAR(*width, plain.angleOf(-12), 0.03);
    widths.push_back(*width);
  }
  // The beam narrows with frequency, by more than the tolerance.
  EXPECT_GT(widths[0] - widths[1], 0.5);
  EXPECT_GT(widths[1] - widths[2], 0.5);
}

TEST(CorrugatedHornTest, TakesItsFlareFromTheSlantLength) {
  const auto horn = hornOfSlantLength(0.077, 0.0385 / std::sin(12 * kDeg));
  ASSERT_TRUE(horn.has_value());
  EXPECT_NEAR(horn->apertureRadius, 0.0385, 1e-15);
  EXPECT_NEAR(horn->flareHalfAngleDeg, 12, 1e-12);
  for (double slant : {0.0385, 0.01, -1.0, std::nan("")})
    EXPECT_FALSE(hornOfSlantLength(0.077, slant).has_value()) << slant;
}

TEST(CorrugatedHornTest, AnImpossibleHornGivesNaN) {
  const double angles[] = {0, 10};
  const struct {
    CorrugatedHorn horn;
    double wavelength;
  } cases[] = {{{0, 5}, 1},      {{-1, 5}, 1},          {{1, 90}, 1},
               {{1, -1}, 1},     {{1, 5}, 0},           {{1, 5}, -1},
               {{1e9, 5}, 1e-3}, {{1, std::nan("")}, 1}};
  for (const auto& c : cases) {
    const FeedCuts cuts = hornPattern(c.horn, c.wavelength, angles);
    ASSERT_EQ(cuts.e.co.size(), 2u);
    EXPECT_TRUE(std::isnan(cuts.e.co[1].real())) << c.horn.apertureRadius;
  }
}

TEST(GaussianBeamTest, GivesTheAskedLevelAndTheGainOfItsWaist) {
  const double wavelength = 0.025;
  const auto beam = gaussianBeamOfLevel(-12, 20, wavelength, 0.01);
  ASSERT_TRUE(beam.has_value());
  const double k = 2 * kPi / wavelength;
  const std::vector<double> angles = anglesTo180(0.05);
  const FeedCuts cuts = gaussianBeamPattern(*beam, wavelength, angles);
  const double peak = std::norm(cuts.e.co[0]);
  EXPECT_NEAR(10 * std::log10(std::norm(cuts.e.co[400]) / peak), -12, 1e-9);
  // A wide waist's gain on the axis is 2 (k w0)^2 and it radiates the power
  // through its waist.
  EXPECT_NEAR(peak / (2 * std::pow(k * beam->waistRadius, 2)), 1, 1e-12);
  EXPECT_NEAR(radiatedOverAperture(cuts), 1, 1e-3);
  // Too low a level for the obliquity alone, and no beam at 90 degrees.
  EXPECT_FALSE(gaussianBeamOfLevel(-1, 80, wavelength, 0).has_value());
  EXPECT_FALSE(gaussianBeamOfLevel(-12, 90, wavelength, 0).has_value());
  EXPECT_FALSE(gaussianBeamOfLevel(3, 20, wavelength, 0).has_value());
}

}  // namespace
}  // namespace ringfocus
