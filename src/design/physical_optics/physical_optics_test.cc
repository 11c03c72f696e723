#include "design/physical_optics/physical_optics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "design/numeric/gauss_legendre.h"
#include "design/perturbed/aperture_field.h"

namespace ringfocus {
namespace {

constexpr double kPi = std::numbers::pi;
const Complex kJ{0.0, 1.0};

// A flat ring-sampled surface z = 0, rho in [a, b], carrying the uniform
// current K x^ (jRho = K, jPhi = -K).
std::vector<CurrentRing> uniformSheet(double a, double b, int panels,
                                      Complex current) {
  const QuadratureRule rule = compositeGaussLegendre(kPanelOrder, panels, a, b);
  std::vector<CurrentRing> rings;
  for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
    const double rho = rule.nodes[i];
    rings.push_back({rho, 0.0, rho * rule.weights[i], current, -current, 0});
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
    const Complex eX = -0.5 * eta * K * std::exp(-kJ * k * z) +
                       0.5 * eta * K *
                           (0.5 * (1.0 + q) + kJ * (1.0 - q) / (2.0 * k * R)) *
                           std::exp(-kJ * k * R);
    const Complex hY =
        0.5 * K * ((z / R) * std::exp(-kJ * k * R) - std::exp(-kJ * k * z));
    const RingField f = radiateRings(disc, 16, k, 0.0, z);
    EXPECT_NEAR(std::abs(f.eRho - eX), 0.0, 1e-6 * std::abs(eX));
    EXPECT_NEAR(std::abs(f.hPhi - hY), 0.0, 1e-6 * std::abs(hY));
    EXPECT_NEAR(std::abs(f.eZ), 0.0, 1e-9);
  }
}

// The far-field stage fed a flat uniform annulus a < rho < b: its pattern is
// proportional to b J1(kb sin) - a J1(ka sin), over k sin, times cos(theta)
// in the E-plane.
TEST(PhysicalOpticsTest, FarFieldOfUniformAnnulusHasItsClosedForm) {
  const double k = 2.0 * kPi;
  const double a = 3.0, b = 20.0;
  const auto annulus = uniformSheet(a, b, 80, 1.0);
  auto closed = [&](double theta) {
    const double u = k * std::sin(theta);
    if (u == 0) return 0.5 * (b * b - a * a);
    return (b * std::cyl_bessel_j(1.0, u * b) -
            a * std::cyl_bessel_j(1.0, u * a)) /
           u;
  };
  const double reference = closed(0.0);
  const RingFarField axis = farFieldOfRings(annulus, k, 0.0);
  int compared = 0;
  for (int i = 0; i <= 400; ++i) {
    const double theta = i * 0.05 * kPi / 180.0;
    const double expected =
        20.0 * std::log10(std::abs(closed(theta)) / reference);
    if (expected < -30.0) continue;
    const RingFarField f = farFieldOfRings(annulus, k, theta);
    SCOPED_TRACE(theta);
    EXPECT_NEAR(20.0 * std::log10(std::abs(f.h) / std::abs(axis.h)), expected,
                0.01);
    EXPECT_NEAR(20.0 * std::log10(std::abs(f.e) / std::abs(axis.e)),
                expected + 20.0 * std::log10(std::cos(theta)), 0.01);
    ++compared;
  }
  EXPECT_GT(compared, 50);
}

// The exact kernel far from the currents agrees with the far-field stage,
// off the axis and in both field harmonics: r e^{jkr} E_theta at phi = 0 is
// e, r e^{jkr} E_phi at phi = 90 deg is -h, and H = r x E / eta.
TEST(PhysicalOpticsTest, NearFieldKernelTendsToTheFarField) {
  const double k = 2.0 * kPi;
  // A curved ring set with all three current components.
  std::vector<CurrentRing> rings;
  for (int i = 0; i < 40; ++i) {
    const double rho = 0.1 + 0.1 * i;
    rings.push_back({rho, 0.05 * rho * rho, rho * 0.1, Complex(1.0, 0.2 * i),
                     Complex(-0.7, 0.1), Complex(0.1 * i, -0.3)});
  }
  const double r = 2e6;
  const double eta = kFreeSpaceImpedance;
  for (double theta : {0.0, 0.15, 0.6, 1.3, 2.4}) {
    SCOPED_TRACE(theta);
    const RingField f =
        radiateRings(rings, 200, k, r * std::sin(theta), r * std::cos(theta));
    const RingFarField far = farFieldOfRings(rings, k, theta);
    const Complex scale = r * std::exp(Complex(0.0, k * r));
    const Complex eTheta =
        scale * (f.eRho * std::cos(theta) - f.eZ * std::sin(theta));
    const Complex ePhi = scale * f.ePhi;
    const double size = std::abs(far.e) + std::abs(far.h);
    EXPECT_LT(std::abs(eTheta - far.e), 1e-4 * size);
    EXPECT_LT(std::abs(ePhi + far.h), 1e-4 * size);
    // H_phi = E_theta / eta in the far zone.
    EXPECT_LT(std::abs(scale * f.hPhi * eta - eTheta), 1e-4 * size);
  }
}

constexpr double kDegree = kPi / 180.0;
constexpr double kLight = 0.299792458;  // metres per nanosecond

// The typical design, F 8, D 20, Ds 3, f/D 0.6 (metres), with a feed 60 degrees
// wide at 10 dB down (10 dB down at 30 degrees from its axis).
struct Typical {
  ExactDesign design;
  FeedField feed;
  double exponent;
};
Typical typical() {
  const FeedField feed = FeedField::cosHalfAngleDown(30.0 * kDegree, 10.0);
  return {*solveExactDesign({8.0, 20.0, 3.0, feedHalfAngleOfFD(0.6)}), feed,
          std::get<CosHalfAngleField>(feed.form()).exponent};
}

PoAnalysis analyseAt(const Typical& t, double ghz, double density = 1.0,
                     int threads = 4) {
  const double wavelength = kLight / ghz;
  return analysePhysicalOptics(
      antennaOf(t.design, t.feed, ghz, *lengthUnitNamed("m")),
      poSamplingFor(wavelength, 20.0, 3.0, 8.0, density), threads);
}

// Geometrical optics of the same design from the exact ray mapping: the
// power the cos^n(theta/2) feed puts inside the half-angle in closed form,
// 1 - cos^{2n+2}(theta_e/2), and the illumination efficiency of the
// aperture field F(theta) sqrt(sin theta / (rho drho/dtheta)), against the
// full area.
struct GeometricalOptics {
  double intercepted;
  double illumination;
};
GeometricalOptics geometricalOptics(const Typical& t) {
  const double edge = t.design.inputs.feedHalfAngle;
  GeometricalOptics go;
  go.intercepted = 1.0 - std::pow(std::cos(0.5 * edge), 2.0 * t.exponent + 2.0);
  double field = 0, power = 0;
  const int steps = 4000;
  for (int i = 0; i < steps; ++i) {
    const double theta = (i + 0.5) * edge / steps;
    const double amplitude = std::pow(std::cos(0.5 * theta), t.exponent);
    const double rho = apertureRadiusOf(t.design, theta);
    const double slope = apertureRadiusSlope(t.design, theta);
    field += amplitude * std::sqrt(std::sin(theta) * rho * std::abs(slope));
    power += amplitude * amplitude * std::sin(theta);
  }
  field *= edge / steps;
  power *= edge / steps;
  go.illumination = 2.0 * field * field / (100.0 * power);
  return go;
}

// Each fraction is its own flux; the power the subreflector sends down
// (onto the annulus, past the rim, into the hole) is the power geometrical
// optics says it intercepts, and the four add up to the feed's watt.
TEST(PhysicalOpticsSlowTest, FractionsAreTheFeedPowerAtFiftyWavelengths) {
  const Typical t = typical();
  const GeometricalOptics go = geometricalOptics(t);
  const PoAnalysis a = analyseAt(t, 5.0);  // Ds = 50 wavelengths
  const PoFractions& f = a.fractions;
  EXPECT_NEAR(f.onAperture + f.pastMainRim + f.intoHole, go.intercepted, 1e-3);
  EXPECT_NEAR(f.missedSubreflector, 1.0 - go.intercepted, 1e-3);
  EXPECT_NEAR(f.missedSubreflector + f.pastMainRim + f.intoHole + f.onAperture,
              1.0, 1e-3);
  for (double part : {f.pastMainRim, f.intoHole}) EXPECT_GT(part, 0.0);
}

// Spillover is the feed's power past the rim angle, the closed form
// 1 - cos^{2n+2}(theta_e/2) of ray optics at any size in wavelengths, and
// diffraction takes the rest of the flux onto the main reflector: their sum
// is the split's old sum, -0.122031 dB at Ds = 20 wavelengths and
// -0.173852 dB at 12, where the flux past the subreflector had been counted
// as spillover.
TEST(PhysicalOpticsTest, SpilloverIsTheFeedsAndDiffractionTheRest) {
  const Typical t = typical();
  const double rays = 10.0 * std::log10(geometricalOptics(t).intercepted);
  struct Case {
    double ghz;
    double sumDb;
  };
  for (const Case c : {Case{2.0, -0.122031}, Case{1.2, -0.173852}}) {
    SCOPED_TRACE(c.ghz);
    const PoAnalysis a = analyseAt(t, c.ghz);
    EXPECT_NEAR(10.0 * std::log10(a.spillover), rays, 1e-6);
    EXPECT_NEAR(a.spillover * a.diffraction, a.fractions.onAperture, 1e-12);
    EXPECT_NEAR(10.0 * std::log10(a.spillover * a.diffraction), c.sumDb, 1e-4);
  }
}

// As the subreflector grows in wavelengths the diffraction loss falls toward
// zero and the illumination approaches its geometrical-optics value.
TEST(PhysicalOpticsSlowTest, ApproachesGeometricalOpticsAsFrequencyGrows) {
  const Typical t = typical();
  const GeometricalOptics go = geometricalOptics(t);
  double previousDiffraction = 1.0;
  double previousGap = 1.0;
  for (double ghz : {2.0, 5.0, 10.0}) {  // Ds = 20, 50, 100 wavelengths
    SCOPED_TRACE(ghz);
    const PoAnalysis a = analyseAt(t, ghz, 1.0, 8);
    const double diffraction = -10.0 * std::log10(a.diffraction);
    const double gap =
        std::abs(10.0 * std::log10(a.illumination / go.illumination));
    EXPECT_LT(diffraction, previousDiffraction);
    EXPECT_LT(gap, previousGap);
    previousDiffraction = diffraction;
    previousGap = gap;
  }
  // The illumination's gap closes slowly (about as the 0.3 power of the
  // wavelength): the rim's and the vertex's diffraction ripple the aperture
  // field.
  EXPECT_LT(previousDiffraction, 0.05);
  EXPECT_LT(previousGap, 0.1);
}

// Doubling every sampling count changes the gain by less than 0.005 dB and
// each fraction by less than 1e-4.
TEST(PhysicalOpticsTest, DoublingTheSamplingChangesLittle) {
  const Typical t = typical();
  const PoAnalysis once = analyseAt(t, 2.0);
  const PoAnalysis twice = analyseAt(t, 2.0, 2.0);
  EXPECT_NEAR(once.gainDb, twice.gainDb, 0.005);
  EXPECT_NEAR(once.fractions.onAperture, twice.fractions.onAperture, 1e-4);
  EXPECT_NEAR(once.fractions.pastMainRim, twice.fractions.pastMainRim, 1e-4);
  EXPECT_NEAR(once.fractions.intoHole, twice.fractions.intoHole, 1e-4);
  EXPECT_NEAR(once.fractions.missedSubreflector,
              twice.fractions.missedSubreflector, 1e-4);
}

// The budget's terms, computed from the aperture currents, multiply to the
// gain computed from the far field on axis.
TEST(PhysicalOpticsSlowTest, BudgetMultipliesToTheGain) {
  const Typical t = typical();
  for (double ghz : {2.0, 5.0}) {
    const PoAnalysis a = analyseAt(t, ghz);
    const double product = a.spillover * a.diffraction * a.crossPolarisation *
                           a.illumination * a.surface;
    EXPECT_NEAR(10.0 * std::log10(product / a.apertureEfficiency), 0.0, 0.01);
  }
}

// An equal-plane feed on a symmetric antenna gives E- and H-plane main beams
// equal within 0.05 dB down to -20 dB, and the 45 degree co-polar cut lies
// between them; the E- and H-planes carry no cross-polar field.
TEST(PhysicalOpticsTest, EqualPlaneFeedGivesEqualPrincipalPlanes) {
  const Typical t = typical();
  const PoAnalysis a = analyseAt(t, 2.0);
  std::vector<double> angles;
  for (int i = 0; i <= 40; ++i) angles.push_back(i * 0.01 * kDegree);
  const auto e = patternCut(a, CutPlane::E, angles);
  const auto h = patternCut(a, CutPlane::H, angles);
  const auto d = patternCut(a, CutPlane::Diagonal, angles);
  const auto x = patternCut(a, CutPlane::Diagonal, angles, true);
  const auto xe = patternCut(a, CutPlane::E, angles, true);
  EXPECT_NEAR(e[0], 0.0, 1e-9);
  for (std::size_t i = 0; i < angles.size(); ++i) {
    if (e[i] < -20.0) break;
    SCOPED_TRACE(i);
    EXPECT_NEAR(e[i], h[i], 0.05);
    EXPECT_LE(d[i], std::max(e[i], h[i]) + 1e-6);
    EXPECT_GE(d[i], std::min(e[i], h[i]) - 1e-3);
    EXPECT_LT(x[i], -30.0);
    EXPECT_LT(xe[i], -200.0);
  }
}

// The analysis is the same to the last bit on one thread and on seven.
TEST(PhysicalOpticsTest, ThreadCountChangesNothing) {
  const Typical t = typical();
  const PoAnalysis one = analyseAt(t, 2.0, 1.0, 1);
  const PoAnalysis seven = analyseAt(t, 2.0, 1.0, 7);
  EXPECT_EQ(one.gainDb, seven.gainDb);
  EXPECT_EQ(one.fractions.onAperture, seven.fractions.onAperture);
  EXPECT_EQ(one.fractions.missedSubreflector,
            seven.fractions.missedSubreflector);
  ASSERT_EQ(one.mainCurrents.size(), seven.mainCurrents.size());
  for (std::size_t i = 0; i < one.mainCurrents.size(); ++i)
    EXPECT_EQ(one.mainCurrents[i].jRho, seven.mainCurrents[i].jRho);
}

// The example study's best design (F 8, D 20, Ds 2.454 m, f/D 0.880, the
// same feed) at 10 GHz, Ds about 82 wavelengths, against an independent
// physical-optics estimate: of the power the subreflector intercepts, 0.83 %
// past the main rim and 0.27 % into the hole, a diffraction loss of
// 0.052 dB. That estimate's own fractions sum to 99.90 %, so it is held to
// a tenth of a per cent.
TEST(PhysicalOpticsSlowTest, StudyBestAgreesWithAnIndependentEstimate) {
  const auto design =
      solveExactDesign({8.0, 20.0, 2.454, feedHalfAngleOfFD(0.880)});
  ASSERT_TRUE(design);
  const FeedField feed = FeedField::cosHalfAngleDown(30.0 * kDegree, 10.0);
  const double wavelength = kLight / 10.0;
  const PoAnalysis a = analysePhysicalOptics(
      antennaOf(*design, feed, 10.0, *lengthUnitNamed("m")),
      poSamplingFor(wavelength, 20.0, 2.454, 8.0), 8);
  const PoFractions& f = a.fractions;
  const double intercepted = f.onAperture + f.pastMainRim + f.intoHole;
  EXPECT_NEAR(100.0 * f.pastMainRim / intercepted, 0.83, 0.1);
  EXPECT_NEAR(100.0 * f.intoHole / intercepted, 0.27, 0.1);
  EXPECT_NEAR(10.0 * std::log10(a.diffraction), -0.052, 0.005);
}

// The E-plane cut continued through the axis (negative angles) and past
// the back (beyond pi) is the same cut seen from the other side: a
// symmetric antenna gives the same level at theta and -theta, and at
// pi - t and pi + t, wherever the Bessel functions' argument turns negative.
TEST(PhysicalOpticsTest, CutContinuesThroughTheAxisAndTheBack) {
  const PoAnalysis a = analyseAt(typical(), 2.0);
  const double pi = std::acos(-1.0);
  const std::vector<double> angles = {0.01, -0.01,    0.3,
                                      -0.3, pi - 0.2, pi + 0.2};
  for (CutPlane plane : {CutPlane::E, CutPlane::H}) {
    const std::vector<double> levels = patternCut(a, plane, angles);
    for (std::size_t i = 0; i < angles.size(); i += 2) {
      SCOPED_TRACE(angles[i]);
      EXPECT_TRUE(std::isfinite(levels[i]));
      EXPECT_NEAR(levels[i], levels[i + 1], 1e-9);
    }
  }
}

// A long analysis or cut asks its caller after every bounded piece of work
// and stops with the caller's exception.
TEST(PhysicalOpticsTest, PollRunsBetweenPiecesAndStopsTheWork) {
  const Typical t = typical();
  const double wavelength = kLight / 2.0;
  const Antenna antenna =
      antennaOf(t.design, t.feed, 2.0, *lengthUnitNamed("m"));
  const PoSampling sampling = poSamplingFor(wavelength, 20.0, 3.0, 8.0);
  const int nodes = kPanelOrder * (sampling.mainPanels + sampling.holePanels +
                                   sampling.zonePanels + sampling.capPanels);
  for (int threads : {1, 4}) {
    int polls = 0;
    const PoAnalysis a =
        analysePhysicalOptics(antenna, sampling, threads, [&] { ++polls; });
    // Every block but perhaps a short zone's is kPollNodes long.
    EXPECT_GE(polls, nodes / kPollNodes - 1);
    EXPECT_LE(polls, nodes / kPollNodes + 1);
    struct Stop {};
    int calls = 0;
    EXPECT_THROW(analysePhysicalOptics(antenna, sampling, threads,
                                       [&] {
                                         if (++calls == 3) throw Stop{};
                                       }),
                 Stop);
    EXPECT_EQ(calls, 3);
    const std::size_t perPoll = static_cast<std::size_t>(
        kPollCutTerms / static_cast<double>(a.mainCurrents.size()));
    const std::vector<double> angles(2 * perPoll + 1, 0.01);
    int cutPolls = 0;
    patternCut(a, CutPlane::E, angles, false, [&] { ++cutPolls; });
    EXPECT_EQ(cutPolls, 2);
  }
}

// The reach counts every length that sets the work, each against the
// wavelength, and refuses lengths that are not positive and finite.
TEST(PhysicalOpticsTest, ReachCountsEveryLength) {
  struct Case {
    double wavelength, mainDiameter, subDiameter, focalLength;
    bool within;
  };
  const double inf = INFINITY, nan = NAN;
  const Case cases[] = {
      {0.01, 20.0, 3.0, 8.0, true},    // 2000, 300 and 800 wavelengths
      {0.01, 30.0, 4.5, 30.0, true},   // every limit reached, not passed
      {0.01, 30.1, 3.0, 8.0, false},   // the main reflector
      {0.01, 20.0, 4.51, 8.0, false},  // the subreflector
      {0.03, 20.0, 3.0, 1e4, false},   // the focal length alone
      {0.01, 20.0, 3.0, inf, false},  {0.01, 20.0, 3.0, nan, false},
      {0.01, 20.0, 3.0, -8.0, false}, {0.0, 20.0, 3.0, 8.0, false},
      {inf, 20.0, 3.0, 8.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focalLength);
    EXPECT_EQ(withinPhysicalOpticsReach(c.wavelength, c.mainDiameter,
                                        c.subDiameter, c.focalLength),
              c.within);
  }
}

}  // namespace
}  // namespace ringfocus

namespace ringfocus {
namespace {

// A feed's phase the same at every angle changes no power and no gain.
TEST(PhysicalOpticsTest, FeedPhaseIsRadiated) {
  const Typical t = typical();
  const double ghz = 2.0;
  const PoSampling sampling = poSamplingFor(kLight / ghz, 20.0, 3.0, 8.0);
  const LengthUnit& metres = *lengthUnitNamed("m");
  const PoAnalysis plain = analysePhysicalOptics(
      antennaOf(t.design, t.feed, ghz, metres), sampling, 4);
  PlaneCut cut;
  cut.frequencyGHz = ghz;
  const std::complex<double> turn = std::polar(1.0, -1.1);
  for (int i = 0; i <= 4000; ++i) {
    const double theta = kPi * i / 4000;
    const double a = std::pow(std::cos(0.5 * theta), t.exponent);
    cut.angles.push_back(theta);
    cut.fields.push_back({{a * turn, 0.0}, {a * turn, 0.0}});
  }
  const PoAnalysis phased = analysePhysicalOptics(
      antennaOf(t.design, FeedField::ofCuts({cut}), ghz, metres), sampling, 4);
  // To the table's linear interpolation.
  EXPECT_NEAR(phased.gainDb, plain.gainDb, 1e-4);
  EXPECT_NEAR(phased.fractions.onAperture, plain.fractions.onAperture, 1e-6);
  EXPECT_NEAR(phased.fractions.missedSubreflector,
              plain.fractions.missedSubreflector, 1e-6);
}

// A cross-polar field is radiated as the co-polar field of a feed turned
// a quarter about its axis: a feed radiating only it sends its power where
// the co-polar feed does, and its E-plane cross-polar cut is the co-polar
// feed's H-plane cut; mixed in at a fraction eps of the field, it takes
// 1 + eps^2 of the power and leaves the co-polar gain 10 log10(1 + eps^2)
// lower.
TEST(PhysicalOpticsTest, CrossPolarFieldIsRadiatedTurned) {
  const Typical t = typical();
  const double ghz = 2.0;
  const PoSampling sampling = poSamplingFor(kLight / ghz, 20.0, 3.0, 8.0);
  const LengthUnit& metres = *lengthUnitNamed("m");
  auto feedOf = [&](double co, double cross) {
    PlaneCut cut;
    cut.frequencyGHz = ghz;
    for (int i = 0; i <= 4000; ++i) {
      const double theta = kPi * i / 4000;
      const double a = std::pow(std::cos(0.5 * theta), t.exponent);
      cut.angles.push_back(theta);
      cut.fields.push_back({{co * a, cross * a}, {co * a, cross * a}});
    }
    return antennaOf(t.design, FeedField::ofCuts({cut}), ghz, metres);
  };
  const PoAnalysis plain = analysePhysicalOptics(feedOf(1, 0), sampling, 4);
  const PoAnalysis crossed = analysePhysicalOptics(feedOf(0, 1), sampling, 4);
  const double eps = 0.2;
  const PoAnalysis mixed = analysePhysicalOptics(feedOf(1, eps), sampling, 4);
  EXPECT_TRUE(plain.crossPartCurrents.empty());
  for (const PoAnalysis* a : {&crossed, &mixed}) {
    EXPECT_NEAR(a->fractions.onAperture, plain.fractions.onAperture, 1e-12);
    EXPECT_NEAR(a->fractions.missedSubreflector,
                plain.fractions.missedSubreflector, 1e-12);
    EXPECT_NEAR(a->fractions.intoHole, plain.fractions.intoHole, 1e-12);
  }
  EXPECT_NEAR(mixed.gainDb, plain.gainDb - 10 * std::log10(1 + eps * eps),
              1e-9);
  EXPECT_LT(mixed.crossPolarisation, plain.crossPolarisation);
  std::vector<double> angles;
  for (int i = 0; i <= 20; ++i) angles.push_back(i * 0.02 * kDegree);
  const auto h = patternCut(plain, CutPlane::H, angles);
  const auto e = patternCut(crossed, CutPlane::E, angles, true);
  for (std::size_t i = 0; i < angles.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(e[i], h[i], 1e-9);
  }
  // The mixed feed's E-plane cross-polar field is eps of its H-plane
  // co-polar one: 20 log10(0.2) below.
  const auto mixedCross = patternCut(mixed, CutPlane::E, angles, true);
  const auto mixedH = patternCut(mixed, CutPlane::H, angles);
  EXPECT_NEAR(mixedCross[0] - mixedH[0], 20 * std::log10(eps), 1e-9);
}

// A phase centre 0.4 wavelengths along the boresight defocuses the antenna
// as the ray trace finds for the feed moved there, the more closely the
// larger the subreflector in wavelengths (the two compute the defocus each
// its own way: physical optics from the feed's field at the subreflector,
// the trace from the moved feed point): 0.047 dB apart at 50 wavelengths,
// 0.019 dB at 100.
TEST(PhysicalOpticsSlowTest, PhaseCentreDefocusesAsTheTraceFinds) {
  const Typical t = typical();
  const LengthUnit& metres = *lengthUnitNamed("m");
  double previousGap = 1.0;
  for (double ghz : {5.0, 10.0}) {
    SCOPED_TRACE(ghz);
    const double move = 0.4 * kLight / ghz;
    const PoSampling sampling = poSamplingFor(kLight / ghz, 20.0, 3.0, 8.0);
    const Antenna centred = antennaOf(t.design, t.feed, ghz, metres);
    const Antenna moved =
        antennaOf(t.design, FeedField::of(CosHalfAngleField{t.exponent}, move),
                  ghz, metres);
    const double po = analysePhysicalOptics(moved, sampling, 8).gainDb -
                      analysePhysicalOptics(centred, sampling, 8).gainDb;
    Perturbation p;
    p.feedOffset = {0.0, 0.0, move};
    const double traced =
        gainDb(farField(illuminateAperture(centred, p, {}, 8), 0, 0)) -
        gainDb(farField(illuminateAperture(centred, {}, {}, 8), 0, 0));
    EXPECT_LT(po, -0.15);
    const double gap = std::abs(po - traced);
    EXPECT_LT(gap, 0.6 * previousGap);
    previousGap = gap;
  }
  EXPECT_LT(previousGap, 0.025);
}

}  // namespace
}  // namespace ringfocus
