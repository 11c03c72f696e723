#include "design/radiation/radiation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "design/numeric/gauss_legendre.h"
#include "design/radiation/envelopes.h"

namespace ringfocus {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
constexpr double kLight = 0.299792458;  // metres per nanosecond

// A flat disc z = 0 of radius a carrying the uniform current K x^.
std::vector<CurrentRing> uniformDisc(double a, int panels, Complex current) {
  const QuadratureRule rule = gaussLegendre(kPanelOrder);
  const std::vector<double>& x = rule.nodes;
  const std::vector<double>& w = rule.weights;
  std::vector<CurrentRing> rings;
  const double h = a / panels;
  for (int p = 0; p < panels; ++p)
    for (int i = 0; i < kPanelOrder; ++i) {
      const double rho = (p + 0.5) * h + 0.5 * h * x[i];
      rings.push_back({rho, 0.0, rho * 0.5 * h * w[i], current, -current, 0});
    }
  return rings;
}

// A sphere of sources with no feed: only what the test puts in it.
WholeSphere emptySphere(double wavelength, double diameter) {
  WholeSphere s{};
  s.wavelength = wavelength;
  s.mainDiameter = diameter;
  s.hub = Hub::Open;
  s.feedAmplitude = 0.0;
  return s;
}

// 2 J1(x) / x.
double airy(double x) {
  return x < 1e-8 ? 1.0 : 2.0 * std::cyl_bessel_j(1.0, x) / x;
}

// A uniformly lit disc radiates 2 J1(x)/x, x = ka sin(theta), in both
// principal planes, with cos(theta) in the E-plane for an electric current
// alone, and with (1 - cos(theta)) / 2 in both for the Huygens pair of an
// absorber (J = z^ x H, M = -z^ x E of a plane wave falling from +z), which
// radiates nothing back toward the source. Checked over the whole
// sphere, in front of the disc and behind it, for discs whose rings fall on
// both sides of the Bessel functions' change of method.
TEST(RadiationTest, UniformDiscHasItsClosedFormOverTheWholeSphere) {
  const double wavelength = 1.0;
  const double k = 2.0 * kPi;
  for (double a : {3.0, 10.0, 40.0}) {
    SCOPED_TRACE(a);
    const int panels = static_cast<int>(4 * a);
    // A plane wave E = x^ E0 e^{jkz} from above: H = -y^ E0 / eta, so
    // J = z^ x H = x^ E0 / eta and M = -z^ x E = -y^ E0.
    const double e0 = 1.0;
    WholeSphere electric = emptySphere(wavelength, 2 * a);
    electric.hubCurrents =
        uniformDisc(a, panels, 2.0 * e0 / kFreeSpaceImpedance);
    WholeSphere huygens = emptySphere(wavelength, 2 * a);
    huygens.hubCurrents = uniformDisc(a, panels, e0 / kFreeSpaceImpedance);
    // M / eta = -y^ E0 / eta: in the frame turned by 90 degrees, where y^
    // is x^, a uniform sheet of -E0 / eta.
    huygens.hubMagneticCurrents =
        uniformDisc(a, panels, -e0 / kFreeSpaceImpedance);
    // The peak: -jk eta / (4 pi) 2 pi (K a^2 / 2) for the 2 E0 / eta sheet.
    const double peak = k * a * a * e0 / 2.0;
    for (int i = 0; i <= 720; ++i) {
      const double theta = i * 0.25 * kDegree;
      const double x = k * a * std::sin(theta);
      const double pattern = airy(x);
      const RingFarField fe = fieldPartsToward(electric, theta).hub;
      const RingFarField fh = fieldPartsToward(huygens, theta).hub;
      SCOPED_TRACE(theta);
      // Amplitudes to 1e-6 of the peak.
      EXPECT_NEAR(std::abs(fe.e), peak * std::abs(std::cos(theta) * pattern),
                  1e-6 * peak);
      EXPECT_NEAR(std::abs(fe.h), peak * std::abs(pattern), 1e-6 * peak);
      const double oblique = 0.5 * (1.0 - std::cos(theta));
      EXPECT_NEAR(std::abs(fh.e), peak * std::abs(oblique * pattern),
                  1e-6 * peak);
      EXPECT_NEAR(std::abs(fh.h), peak * std::abs(oblique * pattern),
                  1e-6 * peak);
    }
  }
}

// The fast far-field kernel gives the field of the exact one, whose Bessel
// functions are the standard library's, for rings of every size.
TEST(RadiationTest, FastKernelMatchesTheStandardBesselFunctions) {
  const double k = 2.0 * kPi;
  std::vector<CurrentRing> rings;
  for (int i = 0; i < 300; ++i) {
    const double rho = 0.05 + 0.37 * i;
    rings.push_back({rho, 0.02 * rho * rho - 3.0, rho * 0.1,
                     Complex(1.0, 0.01 * i), Complex(-0.7, 0.1),
                     Complex(0.003 * i, -0.3)});
  }
  for (int i = 0; i <= 180; ++i) {
    const double theta = i * kDegree;
    SCOPED_TRACE(theta);
    const RingFarField fast = ringsFarField(rings, k, theta);
    const RingFarField exact = farFieldOfRings(rings, k, theta);
    double size = 0;
    for (const CurrentRing& r : rings)
      size += r.weight * (std::abs(r.jRho) + std::abs(r.jPhi) + std::abs(r.jZ));
    size *= k * kFreeSpaceImpedance;
    EXPECT_LT(std::abs(fast.e - exact.e), 1e-9 * size);
    EXPECT_LT(std::abs(fast.h - exact.h), 1e-9 * size);
  }
}

// The typical design, F 8, D 20, Ds 3, f/D 0.6 (metres), with a feed 60
// degrees wide at 10 dB down.
struct Typical {
  ExactDesign design;
  FeedField feed;
  double exponent;
};
// The exponent n that puts cos^n(theta/2) `levelDb` down at `angle`.
double exponentFor(double angle, double levelDb) {
  return std::log(std::pow(10.0, -levelDb / 20.0)) /
         std::log(std::cos(0.5 * angle));
}
Typical typical() {
  const double n = exponentFor(30.0 * kDegree, 10.0);
  return {*solveExactDesign({8.0, 20.0, 3.0, feedHalfAngleOfFD(0.6)}),
          FeedField::cosHalfAngle(n), n};
}

Antenna antennaAt(const Typical& t, double ghz) {
  return antennaOf(t.design, t.feed, ghz, *lengthUnitNamed("m"));
}

WholeSphere sphereAt(const Typical& t, double ghz, Hub hub,
                     double density = 1.0, int threads = 8) {
  return analyseWholeSphere(antennaAt(t, ghz), hub, density, threads);
}

// With Ds = 20 wavelengths the total field carries the feed's watt over the
// sphere to 1 % (less what an absorbing hub takes), whatever closes the
// hole.
TEST(RadiationTest, WholeSphereCarriesTheFeedsPower) {
  const Typical t = typical();
  for (Hub hub : {Hub::Conducting, Hub::Absorbing, Hub::Open}) {
    SCOPED_TRACE(std::string(hubName(hub)));
    const WholeSphere s = sphereAt(t, 2.0, hub);
    const double radiated = radiatedPower(s, 8);
    EXPECT_NEAR(radiated + s.absorbedInHub, 1.0, 0.01);
    if (hub == Hub::Absorbing) {
      // What the absorber takes is what physical optics sends into the hole.
      EXPECT_NEAR(s.absorbedInHub, s.fractions.intoHole, 2e-3);
    } else {
      EXPECT_EQ(s.absorbedInHub, 0.0);
    }
  }
}

// The power balance's residual falls as the antenna grows in wavelengths
// (Ds = 20, 50, 100 wavelengths).
TEST(RadiationSlowTest, PowerResidualFallsWithFrequency) {
  const Typical t = typical();
  double previous = 1.0;
  for (double ghz : {2.0, 5.0, 10.0}) {
    SCOPED_TRACE(ghz);
    const WholeSphere s = sphereAt(t, ghz, Hub::Conducting, 1.0, 15);
    const double residual = std::abs(radiatedPower(s, 15) - 1.0);
    EXPECT_LT(residual, previous);
    previous = residual;
  }
  EXPECT_LT(previous, 1e-3);
}

// Near the axis the total field is the main reflector's beam as physical
// optics alone gives it (its own sampling): the first two sidelobes in both
// principal planes to 0.05 dB, and the gain on axis to 2e-3 dB. What else
// reaches the axis is the feed's field less the subreflector's shadow of
// it, near -6 dBi at 5 GHz and -11 dBi at 10 GHz, which alone moves a
// 64.7 dBi beam by 1.0e-3 dB (and still by 1.1e-3 dB on 68.2 dBi at
// 15 GHz). The hub is absorbing: a conducting disc sends its reflection
// straight up, where the subreflector, whose second bounce is left out,
// would stop it.
TEST(RadiationSlowTest, NearTheAxisIsThePhysicalOpticsMainBeam) {
  const Typical t = typical();
  for (double ghz : {10.0}) {
    SCOPED_TRACE(ghz);
    const double wavelength = kLight / ghz;
    const PoAnalysis po = analysePhysicalOptics(
        antennaAt(t, ghz), poSamplingFor(wavelength, 20.0, 3.0, 8.0), 15);
    const WholeSphere s = sphereAt(t, ghz, Hub::Absorbing, 1.0, 15);
    const double onAxis[] = {0.0};
    EXPECT_NEAR(sphereCut(s, 0.0, onAxis).coDbi[0], po.gainDb, 2e-3);
    // The first two sidelobes' peaks of the main beam, on a fine grid.
    std::vector<double> radians, degrees;
    for (int i = 0; i <= 400; ++i) {
      degrees.push_back(i * 0.2 * wavelength / 20.0 / kDegree);
      radians.push_back(degrees.back() * kDegree);
    }
    for (auto [phi, plane] :
         {std::pair{0.0, CutPlane::E}, std::pair{90.0, CutPlane::H}}) {
      SCOPED_TRACE(phi);
      const std::vector<double> main = patternCut(po, plane, radians);
      const SphereCut total = sphereCut(s, phi, degrees, 15);
      int found = 0;
      for (std::size_t i = 1; i + 1 < main.size() && found < 2; ++i) {
        if (main[i] < main[i - 1] || main[i] < main[i + 1]) continue;
        ++found;
        SCOPED_TRACE(degrees[i]);
        EXPECT_NEAR(total.coDbi[i], po.gainDb + main[i], 0.05);
      }
      EXPECT_EQ(found, 2);
    }
  }
}

// Doubling every sampling count changes the gain on axis by less than
// 0.005 dB and no sidelobe peak above -30 dBi by more than 0.2 dB, in any
// of the three planes, over the whole sphere.
TEST(RadiationSlowTest, DoublingTheSamplingChangesLittle) {
  const Typical t = typical();
  const WholeSphere once = sphereAt(t, 2.0, Hub::Conducting, 1.0, 15);
  const WholeSphere twice = sphereAt(t, 2.0, Hub::Conducting, 2.0, 15);
  const std::vector<double> angles = cutAngles(once, false);
  int compared = 0;
  for (double phi : {0.0, 45.0, 90.0}) {
    SCOPED_TRACE(phi);
    const SphereCut a = sphereCut(once, phi, angles, 15);
    const SphereCut b = sphereCut(twice, phi, angles, 15);
    EXPECT_NEAR(a.coDbi[0], b.coDbi[0], 0.005);
    for (std::size_t i : sidelobePeaks(a.coDbi)) {
      if (a.coDbi[i] < -30.0) continue;
      SCOPED_TRACE(angles[i]);
      EXPECT_NEAR(a.coDbi[i], b.coDbi[i], 0.2);
      ++compared;
    }
  }
  EXPECT_GT(compared, 30);
}

// The sources, the power and the cuts are the same to the last bit on one
// thread and on six.
TEST(RadiationTest, ThreadCountChangesNothing) {
  const Typical t = typical();
  const WholeSphere one = sphereAt(t, 2.0, Hub::Absorbing, 1.0, 1);
  const WholeSphere six = sphereAt(t, 2.0, Hub::Absorbing, 1.0, 6);
  EXPECT_EQ(radiatedPower(one, 1), radiatedPower(six, 6));
  EXPECT_EQ(one.absorbedInHub, six.absorbedInHub);
  const std::vector<double> angles = cutAngles(one, true);
  const SphereCut a = sphereCut(one, 45.0, angles, 1);
  const SphereCut b = sphereCut(six, 45.0, angles, 6);
  EXPECT_EQ(a.coDbi, b.coDbi);
  EXPECT_EQ(a.crossDbi, b.crossDbi);
  EXPECT_EQ(a.spillover, b.spillover);
}

// As the antenna grows in wavelengths, the power radiated between the
// subreflector's rim and the main reflector's rim, as the feed sees them,
// approaches the geometrical-optics spillover of the feed into that cone
// (for cos^n(theta/2), cos^{2n+2}(a/2) - cos^{2n+2}(b/2)), and the gain
// there approaches the feed's own. The cone starts 10 deg past the
// subreflector's rim, clear of its shadow boundary, whose half-lit
// transition (some 6 deg wide at 10 GHz) would shift the power by several
// per cent, converging only as the root of the wavelength. The feed is
// 10 dB down at the rim, so that its spill stands above the rim's
// diffraction (which the typical feed, 23 dB down there, does not).
TEST(RadiationSlowTest, SpillApproachesGeometricalOptics) {
  Typical t = typical();
  t.exponent = exponentFor(t.design.inputs.feedHalfAngle, 10.0);
  t.feed = FeedField::cosHalfAngle(t.exponent);
  const double a = t.design.inputs.feedHalfAngle + 10.0 * kDegree;
  const MeridianPoint rim = mainReflectorAt(t.design, 10.0);
  const double b = std::atan2(10.0, rim.z - t.design.feedHeight);
  const double go = std::pow(std::cos(0.5 * a), 2 * t.exponent + 2) -
                    std::pow(std::cos(0.5 * b), 2 * t.exponent + 2);
  double previousPower = 1.0, previousGain = 100.0;
  for (double ghz : {2.0, 5.0, 10.0}) {
    SCOPED_TRACE(ghz);
    const WholeSphere s = sphereAt(t, ghz, Hub::Conducting, 1.0, 15);
    // The power in the cone by the midpoint rule on 2000 steps, and the
    // largest gap to the feed's gain over its first 20 deg.
    double power = 0, gap = 0;
    const int steps = 2000;
    for (int i = 0; i < steps; ++i) {
      const double theta = a + (i + 0.5) * (b - a) / steps;
      const FieldParts parts = fieldPartsToward(s, theta);
      const RingFarField f = parts.total();
      power += (std::norm(f.e) + std::norm(f.h)) * std::sin(theta);
      if (theta < a + 20.0 * kDegree) {
        const double total = gainOf(f, 0.0).total;
        const double feed = gainOf(parts.feed, 0.0).total;
        gap = std::max(gap, std::abs(10.0 * std::log10(total / feed)));
      }
    }
    power *= (b - a) / steps * kPi / (2.0 * kFreeSpaceImpedance);
    const double error = std::abs(power / go - 1.0);
    EXPECT_LT(error, previousPower);
    EXPECT_LT(gap, previousGain);
    previousPower = error;
    previousGain = gap;
  }
  // At 10 GHz (Ds = 100 wavelengths): 19 % and 3.7 dB, from 99 % and
  // 18.6 dB at 2 GHz.
  EXPECT_LT(previousPower, 0.25);
  EXPECT_LT(previousGain, 4.5);
}

// The region of main-reflector spillover, found from the fields alone, is
// one stretch of angles that ends where geometrical optics puts the
// subreflector's rays that graze the main rim (117.4 deg for the typical
// design), in both halves of the cut.
TEST(RadiationTest, SpilloverRegionEndsAtTheMainRimsRays) {
  const Typical t = typical();
  const WholeSphere s = sphereAt(t, 2.0, Hub::Conducting);
  const double rim = 180.0 - t.design.outerRimAngle / kDegree;
  const SphereCut cut = sphereCut(s, 0.0, cutAngles(s, true), 8);
  double first = 999, last = -999;
  int stretches = 0;
  for (std::size_t i = 0; i < cut.thetaDeg.size(); ++i) {
    if (!cut.spillover[i] || cut.thetaDeg[i] < 0) continue;
    if (i == 0 || !cut.spillover[i - 1]) ++stretches;
    first = std::min(first, cut.thetaDeg[i]);
    last = std::max(last, cut.thetaDeg[i]);
  }
  EXPECT_EQ(stretches, 1);
  EXPECT_GE(first, 90.0);
  EXPECT_NEAR(last, rim, 1.0);
  for (std::size_t i = 0; i < cut.thetaDeg.size(); ++i)
    EXPECT_EQ(cut.spillover[i], cut.spillover[cut.thetaDeg.size() - 1 - i]);
}

// A main reflector with a surface error radiates its reflected field less
// by Ruze's factor: the gain on axis falls by exp(-(4 pi rms / lambda)^2)
// (to 0.01 dB), and the power over the sphere by that loss of the power the
// main reflector reflects (to 2 % of the shortfall).
TEST(RadiationTest, SurfaceErrorCostsRuzesLoss) {
  const Typical t = typical();
  WholeSphere s = sphereAt(t, 2.0, Hub::Absorbing);
  const double perfect = radiatedPower(s, 8);
  const double onAxis[] = {0.0};
  const double gain = sphereCut(s, 0.0, onAxis).coDbi[0];
  const double wavelength = kLight / 2.0;
  const double rms = std::sqrt(0.1) * wavelength / (4.0 * kPi);  // delta^2 0.1
  applySurfaceRms(s, rms);
  const double ruze = std::exp(-0.1);
  EXPECT_NEAR(sphereCut(s, 0.0, onAxis).coDbi[0] - gain,
              10.0 * std::log10(ruze), 0.01);
  const double shortfall = perfect - radiatedPower(s, 8);
  const double expected = (1.0 - ruze) * s.fractions.onAperture;
  EXPECT_NEAR(shortfall, expected, 0.02 * expected);
}

// The far field polls after each block of directions, a block holding at
// most 8 directions and about kPollCutTerms ring terms; polling changes no
// gain, on any count of threads, and an exception from the poll stops the
// call.
TEST(RadiationTest, FarFieldPollsAfterEachBoundedBlockOfDirections) {
  struct Case {
    int panels;             // of kPanelOrder rings each
    std::int64_t perBlock;  // directions between polls
  };
  for (const Case c : {Case{10, 8}, Case{2000, 4}, Case{20000, 1}}) {
    const int rings = c.panels * kPanelOrder;
    SCOPED_TRACE(rings);
    ASSERT_EQ(std::clamp<std::int64_t>(
                  static_cast<std::int64_t>(kPollCutTerms / rings), 1, 8),
              c.perBlock);
    WholeSphere s = emptySphere(1.0, 20.0);
    s.hubCurrents = uniformDisc(10.0, c.panels, 1e-3);
    const int count = 25;
    std::vector<double> theta(count), phi(count, 30.0);
    for (int i = 0; i < count; ++i) theta[i] = 7.0 * i;
    const GainsDbi plain = gainsTowards(s, theta, phi, 1);
    for (int threads : {1, 4}) {
      int polls = 0;
      const GainsDbi polled =
          gainsTowards(s, theta, phi, threads, [&] { ++polls; });
      EXPECT_EQ(polls, (count + c.perBlock - 1) / c.perBlock);
      EXPECT_EQ(polled.total, plain.total);
      EXPECT_EQ(polled.cross, plain.cross);
    }
    struct Stop {};
    int polls = 0;
    EXPECT_THROW(sphereCut(s, 0.0, theta, 4,
                           [&] {
                             if (++polls == 2) throw Stop{};
                           }),
                 Stop);
  }
}

}  // namespace
}  // namespace ringfocus
