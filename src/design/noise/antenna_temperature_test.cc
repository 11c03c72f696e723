/*
 * Checks antennaTemperature() against references found without it: a uniform world, closed forms
 * for an isotropic pattern and a very narrow beam, and a direct sum over the sphere. sampled()
 * turns two gain functions into the cuts under test and layerWorld() gives the sky and ground,
 * while layerSky() restates the sky formula so that an error in Sky::brightness() would show as a
 * difference. The remaining tests refine the steps, split the result by region and feed in input
 * that must give NaN.
 */
#include "design/noise/antenna_temperature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace ringfocus {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180;

using Gain = std::function<double(double)>;  // of theta in radians

// Samples both planes at equal steps from 0 to 180 degrees, ends included, so points must be at
// least 2. 1801 points give steps of 180 / 1800 = 0.1 degrees.
PowerCuts sampled(const Gain& e, const Gain& h, int points) {
  PowerCuts cuts;
  for (int i = 0; i < points; ++i) {
    const double deg = 180.0 * i / (points - 1);
    cuts.thetaDeg.push_back(deg);
    cuts.eGain.push_back(e(deg * kDeg));
    cuts.hGain.push_back(h(deg * kDeg));
  }
  return cuts;
}

// A feed-like pair of planes: unequal main lobes and a -30 dB floor behind.
double wideE(double t) { return std::pow(std::cos(t / 2), 12) + 1e-3; }
double narrowH(double t) { return std::pow(std::cos(t / 2), 20) + 1e-3; }

// The layer sky written out again here, from the zenith brightness.
double layerSky(double sinEl, double zenithK) {
  const double tau = -std::log(1 - (zenithK - 2.7) / (275 - 2.7));
  const double through = std::exp(-tau / sinEl);
  return 275 * (1 - through) + 2.7 * through;
}

NoiseWorld layerWorld(double zenithK, double groundK = 290) {
  return {Sky::layer(*zenithOpacity(zenithK)), groundK};
}

TEST(AntennaTemperatureTest, AUniformWorldGivesItsTemperatureEverywhere) {
  // With sky and ground both at 290 K the weighted mean is 290 for any pattern, so a slip in
  // normalising the weights shows directly. The beam at -30 degrees points into the ground.
  const NoiseWorld world{Sky::tabulated({{0, 290}, {90, 290}}), 290};
  const PowerCuts cuts = sampled(wideE, narrowH, 721);
  for (double el : {-30.0, 0.0, 5.0, 30.0, 90.0}) {
    for (EPlane plane : {EPlane::vertical, EPlane::horizontal}) {
      SCOPED_TRACE(el);
      EXPECT_NEAR(antennaTemperature(cuts, {}, el, plane, world).kelvin, 290,
                  1e-9);
    }
  }
}

TEST(AntennaTemperatureTest, AnIsotropicPatternSeesHalfGroundHalfSky) {
  // The sky's mean over the upper hemisphere is T_atm - (T_atm - 2.7)
  // E2(tau), with E2(x) = exp(-x) - x E1(x) and E1(x) = -Ei(-x).
  const PowerCuts cuts =
      sampled([](double) { return 1.0; }, [](double) { return 1.0; }, 1801);
  for (double zenithK : {2.7, 5.0, 30.0}) {
    const double tau = -std::log(1 - (zenithK - 2.7) / (275 - 2.7));
    // At 2.7 K tau is 0 and std::expint(0) is minus infinity, so the product would be NaN; E2(0) =
    // 1 is put in instead. The expected value is then (290 + 2.7) / 2 = 146.35 K.
    const double e2 = tau == 0 ? 1.0 : std::exp(-tau) + tau * std::expint(-tau);
    const double expected = 0.5 * (290 + 275 - (275 - 2.7) * e2);
    for (double el : {0.0, 10.0, 45.0, 90.0}) {
      SCOPED_TRACE(testing::Message() << zenithK << " K, " << el << " deg");
      EXPECT_NEAR(antennaTemperature(cuts, {}, el, EPlane::vertical,
                                     layerWorld(zenithK))
                      .kelvin,
                  expected, 0.01);
    }
  }
}

TEST(AntennaTemperatureTest, APencilBeamSeesTheSkyAtItsElevation) {
  // 0.05 degrees to 1/e, sampled every 0.005 degrees: the beam's own
  // average of the sky's curvature is below 0.002 K at 5 degrees.
  const Gain pencil = [](double t) {
    return std::exp(-std::pow(t / (0.05 * kDeg), 2));
  };
  const PowerCuts cuts = sampled(pencil, pencil, 36001);
  for (double el : {5.0, 10.0, 30.0, 60.0, 90.0}) {
    SCOPED_TRACE(el);
    // The layer gives about 28 K at 5 degrees and 5 K at the zenith, so at the low end even a
    // small error in pointing exceeds the tolerance.
    const double expected = layerSky(std::sin(el * kDeg), 5.0);
    EXPECT_NEAR(
        antennaTemperature(cuts, {}, el, EPlane::horizontal, layerWorld(5.0))
            .kelvin,
        expected, 0.01);
  }
}

// The same integral done the plain way: a midpoint grid over the sphere,
// each direction turned into the world's frame and its elevation found.
double bruteForce(const Gain& e, const Gain& h, double elDeg, EPlane plane) {
  const double se = std::sin(elDeg * kDeg), ce = std::cos(elDeg * kDeg);
  // Beam axis z', the E-plane's direction x', in (horizontal, side, up).
  const double z[3] = {ce, 0, se};
  const double xv[3] = {-se, 0, ce}, xh[3] = {0, 1, 0};
  // The plane chosen as x carries the E gain. At elevation 0 with the vertical plane, z is (1, 0,
  // 0) and x is (0, 0, 1), straight up; the horizontal plane takes the side axis whatever the
  // elevation.
  const double* x = plane == EPlane::vertical ? xv : xh;
  const double y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2],
                       z[0] * x[1] - z[1] * x[0]};
  const int nt = 2400, np = 1800;
  double num = 0, den = 0;
  for (int i = 0; i < nt; ++i) {
    const double t = (i + 0.5) * kPi / nt;
    const double ge = e(t), gh = h(t);
    for (int j = 0; j < np; ++j) {
      const double p = (j + 0.5) * 2 * kPi / np;
      const double cp = std::cos(p), sp = std::sin(p);
      // G = E cos^2 phi + H sin^2 phi, the same as A + B cos 2phi.
      const double g = (ge * cp * cp + gh * sp * sp) * std::sin(t);
      // Only the upward component is formed, because the world depends on elevation alone; for a
      // unit vector it is the sine of the elevation.
      const double up =
          std::sin(t) * (cp * x[2] + sp * y[2]) + std::cos(t) * z[2];
      // Directions at or below the horizon take the ground, which also keeps layerSky() from
      // dividing by zero.
      num += g * (up > 0 ? layerSky(up, 5.0) : 290.0);
      den += g;
    }
  }
  // The steps in t and p and the scale of the gain are common to both sums and cancel.
  return num / den;
}

TEST(AntennaTemperatureTest, MatchesAPlainSumOverTheSphere) {
  const PowerCuts cuts = sampled(wideE, narrowH, 1801);
  for (EPlane plane : {EPlane::vertical, EPlane::horizontal}) {
    for (double el : {5.0, 30.0}) {
      SCOPED_TRACE(testing::Message()
                   << (plane == EPlane::vertical ? "vertical " : "horizontal ")
                   << el);
      const double ta =
          antennaTemperature(cuts, {}, el, plane, layerWorld(5.0)).kelvin;
      EXPECT_NEAR(ta, bruteForce(wideE, narrowH, el, plane), 0.05);
    }
  }
  // The two ways round differ at a low elevation, by more than the
  // tolerance above.
  const double v =
      antennaTemperature(cuts, {}, 5, EPlane::vertical, layerWorld(5)).kelvin;
  const double h =
      antennaTemperature(cuts, {}, 5, EPlane::horizontal, layerWorld(5)).kelvin;
  EXPECT_GT(std::fabs(v - h), 0.5);
}

TEST(AntennaTemperatureTest, HalvingTheStepsChangesItByLessThanATenthK) {
  for (double el : {5.0, 20.0, 90.0}) {
    SCOPED_TRACE(el);
    // Both step sizes are halved together: the cuts go from 0.2 to 0.1 degrees and the sky arc
    // from kSkyArcPoints to twice as many.
    const PowerCuts coarse = sampled(wideE, narrowH, 901);
    const PowerCuts fine = sampled(wideE, narrowH, 1801);
    const double a = antennaTemperature(coarse, {}, el, EPlane::vertical,
                                        layerWorld(5), kSkyArcPoints)
                         .kelvin;
    const double b = antennaTemperature(fine, {}, el, EPlane::vertical,
                                        layerWorld(5), 2 * kSkyArcPoints)
                         .kelvin;
    EXPECT_LT(std::fabs(a - b), 0.1);
  }
}

TEST(AntennaTemperatureTest, TheRegionsAddUpToTheWhole) {
  const PowerCuts cuts = sampled(wideE, narrowH, 1801);
  std::vector<NoiseRegion> regions;
  for (double deg : cuts.thetaDeg) {
    // One label for each sampled angle. The conditions are tried in order, so 20 falls to
    // pastSubreflector, and 60 to 90 inclusive to rest.
    regions.push_back(deg < 20   ? NoiseRegion::mainBeam
                      : deg < 60 ? NoiseRegion::pastSubreflector
                      : deg > 90 ? NoiseRegion::pastMainRim
                                 : NoiseRegion::rest);
  }
  for (double el : {5.0, 90.0}) {
    SCOPED_TRACE(el);
    const AntennaTemperature t =
        antennaTemperature(cuts, regions, el, EPlane::vertical, layerWorld(5));
    double kelvin = 0, power = 0;
    for (const RegionTemperature& r : t.regions) {
      kelvin += r.skyK + r.groundK;
      power += r.power;
    }
    EXPECT_NEAR(kelvin, t.kelvin, 1e-9);
    EXPECT_NEAR(t.skyK + t.groundK, t.kelvin, 1e-12);
    EXPECT_NEAR(power, 1, 1e-12);
    const double whole =
        antennaTemperature(cuts, {}, el, EPlane::vertical, layerWorld(5))
            .kelvin;
    EXPECT_NEAR(t.kelvin, whole, 1e-9);
  }
  // At the zenith everything beyond 90 degrees is on the ground.
  const AntennaTemperature up =
      antennaTemperature(cuts, regions, 90, EPlane::vertical, layerWorld(5));
  const RegionTemperature& rim =
      up.regions[static_cast<int>(NoiseRegion::pastMainRim)];
  // Exactly 0 is expected: with the beam straight up, no direction of this region may reach the
  // sky, not even by rounding.
  EXPECT_EQ(rim.skyK, 0);
  EXPECT_NEAR(rim.groundK, 290 * rim.power, 1e-9);
  // Without some power in the region the two checks above would hold trivially.
  EXPECT_GT(rim.power, 0.001);
}

TEST(AntennaTemperatureTest, AnUnusablePatternGivesNaN) {
  const PowerCuts good = sampled(wideE, narrowH, 19);
  PowerCuts negative = good;
  negative.eGain[3] = -1;
  PowerCuts unsorted = good;
  std::swap(unsorted.thetaDeg[3], unsorted.thetaDeg[4]);
  PowerCuts dark = good;
  for (double& g : dark.eGain) g = 0;
  for (double& g : dark.hGain) g = 0;
  PowerCuts shortH = good;
  shortH.hGain.pop_back();
  for (const PowerCuts* p : {&negative, &unsorted, &dark, &shortH}) {
    EXPECT_TRUE(std::isnan(
        antennaTemperature(*p, {}, 30, EPlane::vertical, layerWorld(5))
            .kelvin));
  }
  for (int points : {0, kMostSkyArcPoints + 1}) {
    EXPECT_TRUE(std::isnan(antennaTemperature(good, {}, 30, EPlane::vertical,
                                              layerWorld(5), points)
                               .kelvin));
  }
  // Three labels for 19 angles; the other calls show that an empty list is accepted.
  const std::vector<NoiseRegion> tooFew(3, NoiseRegion::rest);
  EXPECT_TRUE(std::isnan(
      antennaTemperature(good, tooFew, 30, EPlane::vertical, layerWorld(5))
          .kelvin));
}

}  // namespace
}  // namespace ringfocus
