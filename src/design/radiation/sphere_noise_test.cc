#include "design/radiation/sphere_noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace ringfocus {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;

// The typical design, F 8, D 20, Ds 3, f/D 0.6 (metres), with a feed 60
// degrees wide at 10 dB down, by default at 2 GHz (Ds = 20 wavelengths),
// where its spill is large enough to read.
WholeSphere typicalSphere(Hub hub, double ghz = 2.0) {
  const ExactDesign design =
      *solveExactDesign({8.0, 20.0, 3.0, feedHalfAngleOfFD(0.6)});
  return analyseWholeSphere(
      antennaOf(design, FeedField::cosHalfAngleDown(30.0 * kDegree, 10.0), ghz,
                *lengthUnitNamed("m")),
      hub, 1.0, 8);
}

// With the beam at the zenith the ground fills the back hemisphere, so its
// share of T_A is 290 K times the power that goes behind the reflector,
// which physical optics finds as flux through the surfaces around the
// antenna: what passes the main rim, and with the hole open what falls into
// it. A conducting hub sends that back up, and an absorbing one takes it,
// adding its own 290 K for its share of the feed's power.
TEST(SphereNoiseTest, TheGroundAtTheZenithIsWhatGoesBehindTheReflector) {
  for (Hub hub : {Hub::Open, Hub::Conducting, Hub::Absorbing}) {
    SCOPED_TRACE(std::string(hubName(hub)));
    const WholeSphere s = typicalSphere(hub);
    const NoisePattern p = noisePattern(s, 8);
    const SphereTemperature t =
        sphereTemperature(p, 90.0, EPlane::vertical, NoiseWorld{});
    const PoFractions& f = s.fractions;
    const double behind =
        hub == Hub::Open ? f.pastMainRim + f.intoHole : f.pastMainRim;
    const double expected =
        290.0 * behind * (hub == Hub::Absorbing ? 1.0 - f.intoHole : 1.0);
    EXPECT_NEAR(t.radiated.groundK * t.radiatedShare, expected, 0.1 * expected);
    EXPECT_NEAR(t.absorberK, hub == Hub::Absorbing ? 290.0 * f.intoHole : 0.0,
                0.02 * 290.0 * f.intoHole);
  }
}

// The regions, labelled by which part of the antenna's field is strongest,
// carry the power physical optics finds, as flux through surfaces around
// the feed and the subreflector, spilled past the subreflector (0.484 %
// against 0.465 % at 5 GHz) and past the main rim (0.130 % against
// 0.145 %, the rest of it lying in the main reflector's shadow); the main
// beam the rest but for a little; the split adds up to the whole at every
// elevation.
TEST(SphereNoiseTest, TheRegionsCarryTheSpillsAndAddUp) {
  const WholeSphere s = typicalSphere(Hub::Absorbing, 5.0);
  const NoisePattern p = noisePattern(s, 8);
  EXPECT_EQ(p.regions.front(), NoiseRegion::mainBeam);
  for (double elevation : {5.0, 30.0, 90.0}) {
    SCOPED_TRACE(elevation);
    const SphereTemperature t =
        sphereTemperature(p, elevation, EPlane::horizontal, NoiseWorld{});
    auto power = [&](NoiseRegion r) {
      return t.radiated.regions[static_cast<std::size_t>(r)].power;
    };
    EXPECT_NEAR(power(NoiseRegion::pastSubreflector),
                s.fractions.missedSubreflector,
                0.05 * s.fractions.missedSubreflector);
    EXPECT_NEAR(power(NoiseRegion::pastMainRim), s.fractions.pastMainRim,
                0.15 * s.fractions.pastMainRim);
    EXPECT_LT(power(NoiseRegion::rest), 1e-3);
    double sum = t.absorberK;
    for (double k : t.regionK) sum += k;
    EXPECT_NEAR(sum, t.kelvin, 1e-9 * t.kelvin);
  }
}

// Halving the angular steps of the cuts and of the sky's arcs changes T_A
// by less than 0.1 K, for every hub, low and high.
TEST(SphereNoiseTest, HalvingTheStepsChangesTheTemperatureByLessThanATenthK) {
  for (Hub hub : {Hub::Conducting, Hub::Absorbing, Hub::Open}) {
    SCOPED_TRACE(std::string(hubName(hub)));
    const WholeSphere s = typicalSphere(hub);
    const NoisePattern coarse = noisePattern(s, 8);
    const NoisePattern fine = noisePattern(s, 8, 2 * kNoiseSubdivision);
    for (double elevation : {5.0, 30.0, 90.0}) {
      SCOPED_TRACE(elevation);
      const double a =
          sphereTemperature(coarse, elevation, EPlane::vertical, NoiseWorld{})
              .kelvin;
      const double b =
          sphereTemperature(fine, elevation, EPlane::vertical, NoiseWorld{},
                            kDefaultPhysicalK, 2 * kSkyArcPoints)
              .kelvin;
      EXPECT_NEAR(a, b, 0.1);
    }
  }
}

// Each angle is computed on its own, so the threads change no bit.
TEST(SphereNoiseTest, ThreadsChangeNothing) {
  const WholeSphere s = typicalSphere(Hub::Open);
  const NoisePattern one = noisePattern(s, 1);
  const NoisePattern many = noisePattern(s, 7);
  EXPECT_EQ(one.cuts.eGain, many.cuts.eGain);
  EXPECT_EQ(one.cuts.hGain, many.cuts.hGain);
  EXPECT_EQ(one.regions, many.regions);
  EXPECT_EQ(one.radiated, many.radiated);
}

// The budget at the LNA's input: with the typical design's T_A at the
// zenith and 1 dB of feed loss at 290 K before a 50 K LNA,
// T_sys = T_A / 1.2589 + 290 (1 - 1 / 1.2589) + 50 and
// G/T = G - 1 - 10 log T_sys.
TEST(SphereNoiseTest, TheBudgetAddsTheChainToTheAntenna) {
  const WholeSphere s = typicalSphere(Hub::Conducting);
  const NoisePattern p = noisePattern(s, 8);
  const ReceiveChain chain{1.0, 290.0, 50.0};
  const double gain = 10 * std::log10(p.boresightGain);
  const NoiseBudget b =
      noiseBudget(p, 90.0, EPlane::vertical, NoiseWorld{}, chain, gain);
  const double loss = std::pow(10.0, 0.1);
  const double tsys =
      b.antenna.kelvin / loss + 290.0 * (1.0 - 1.0 / loss) + 50.0;
  EXPECT_NEAR(b.systemK, tsys, 1e-9 * tsys);
  EXPECT_NEAR(b.gOverTDb, gain - 1.0 - 10 * std::log10(tsys), 1e-9);
}

}  // namespace
}  // namespace ringfocus
