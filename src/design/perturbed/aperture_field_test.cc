#include "design/perturbed/aperture_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "design/input_rules.h"

namespace ringfocus {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;

// cos^n(theta/2), 10 dB down at 30 degrees (the 60 degree beamwidth at
// 10 dB), in both planes.
FeedField typicalFeed() {
  return FeedField::cosHalfAngle(-0.5 * std::log(10.0) /
                                 std::log(std::cos(15.0 * kDegree)));
}

// The frequency of every case but the prime-focus one.
constexpr double kGHz = 10.0;

// The feed's E-plane amplitude (real and co-polar for these feeds).
double ePlane(const FeedField& feed, double theta) {
  return feed.at(theta, kGHz).e.co.real();
}

ExactDesign typicalDesign() {
  return *solveExactDesign({8.0, 20.0, 3.0, feedHalfAngleOfFD(0.6)});
}

// 10 GHz in metres.
constexpr double kWavelength = 0.299792458 / 10.0;

// The circularly symmetric antenna as a 1-D integral over the feed angle:
// the aperture amplitude A with A^2 rho d rho = E^2 sin(t) dt, so that
// E(theta) = (1 + cos theta) / (2 lambda) 2 pi int E(t) sqrt(sin t rho
// rho') J0(k rho sin theta) dt, and the gain 4 pi |E|^2 over the feed's
// 2 pi int E^2 sin t dt. Simpson's rule in s with t = theta_e s^2.
double symmetricGainDb(const ExactDesign& g, const FeedField& feed,
                       double theta, double wavelength = kWavelength) {
  const double k = 2 * kPi / wavelength;
  const double edge = g.inputs.feedHalfAngle;
  constexpr int kSteps = 4000;
  double sum = 0;
  for (int i = 0; i <= kSteps; ++i) {
    const double s = static_cast<double>(i) / kSteps;
    const double t = edge * s * s;
    const double w = (i == 0 || i == kSteps) ? 1 : (i % 2 ? 4 : 2);
    const double rho = apertureRadiusOf(g, t);
    const double slope = apertureRadiusSlope(g, t);
    sum += w * ePlane(feed, t) * std::sqrt(std::sin(t) * rho * slope) *
           std::cyl_bessel_j(0.0, k * rho * std::sin(theta)) * 2 * edge * s;
  }
  const double integral = sum / (3.0 * kSteps) * 2 * kPi;
  double power = 0;
  constexpr int kPowerSteps = 20000;
  for (int i = 0; i <= kPowerSteps; ++i) {
    const double t = kPi * i / kPowerSteps;
    const double w = (i == 0 || i == kPowerSteps) ? 1 : (i % 2 ? 4 : 2);
    power += w * std::pow(ePlane(feed, t), 2) * std::sin(t);
  }
  power *= 2 * kPi * kPi / (3.0 * kPowerSteps);
  const double field = 0.5 * (1 + std::cos(theta)) / wavelength * integral;
  return 10 * std::log10(4 * kPi * field * field / power);
}

TEST(ApertureFieldTest, UnperturbedEqualsTheSymmetricIntegral) {
  const ExactDesign g = typicalDesign();
  const FeedField feed = typicalFeed();
  const ApertureField f = illuminateAperture(ringFocusSystem(g, {}), feed, kGHz,
                                             kWavelength, {}, 4);
  const double boresight = symmetricGainDb(g, feed, 0.0);
  EXPECT_NEAR(gainDb(farField(f, 0, 0)), boresight, 0.01);
  // Every cut within 0.05 dB wherever the pattern is above -25 dB, out to
  // ten beamwidths.
  for (double theta = 0.005; theta < 1.0; theta += 0.0101) {
    const double reference = symmetricGainDb(g, feed, theta * kDegree);
    if (reference < boresight - 25) continue;
    for (double phi : {0.0, 30.0, 45.0, 90.0, 135.0}) {
      SCOPED_TRACE(testing::Message() << "phi " << phi << " theta " << theta);
      EXPECT_NEAR(gainDb(farField(f, theta * kDegree, phi * kDegree)),
                  reference, 0.05);
    }
  }
}

TEST(ApertureFieldTest, UnperturbedPathsAreEqual) {
  const ExactDesign g = typicalDesign();
  const ReflectorSystem s = ringFocusSystem(g, {});
  const double edge = g.inputs.feedHalfAngle;
  for (double t = 0.01; t < edge; t += edge / 9) {
    for (double phi = 0; phi < 2 * kPi; phi += kPi / 7) {
      const TracedRay ray = traceRay(s, feedDirection(s, t, phi), {}, true);
      ASSERT_EQ(ray.fate, RayFate::kAperture);
      EXPECT_NEAR(ray.path, totalPathLength(g), kWavelength / 1000);
      // Up the axis, in the opposite half-plane, at the radius the meridian
      // trace gives.
      EXPECT_NEAR(ray.direction.z, 1.0, 1e-12);
      EXPECT_NEAR(std::hypot(ray.point.x, ray.point.y), apertureRadiusOf(g, t),
                  1e-9);
      EXPECT_LT(ray.point.x * std::cos(phi) + ray.point.y * std::sin(phi), 0);
    }
  }
  // A ray beyond the rim angle misses the subreflector.
  EXPECT_EQ(traceRay(s, feedDirection(s, edge * 1.01, 0.3), {}, true).fate,
            RayFate::kMissesSubreflector);
}

// The power reaching the aperture, found by integrating the aperture's own
// intensity over a polar grid of aperture points (each mapped back to its
// feed direction), plus what spills, is all the feed radiates. The moves are
// axial: a lateral one sends the rays that meet the subreflector's tip on
// its far side across the axis, where the aperture near the inner edge is
// lit twice and a grid mapped back to one feed direction per point counts
// it once.
TEST(ApertureFieldTest, PowerIsConserved) {
  const ExactDesign g = typicalDesign();
  const FeedField feed = typicalFeed();
  Perturbation p;
  p.feedOffset = {0.0, 0.0, 0.5 * kWavelength};
  p.subreflectorOffset = {0.0, 0.0, -1.0 * kWavelength};
  const ReflectorSystem s = ringFocusSystem(g, p);
  const ApertureField f = illuminateAperture(s, feed, kGHz, kWavelength, {}, 4);
  constexpr int kRadial = 150;
  constexpr int kAzimuthal = 120;
  const double r0 = 1.45;
  const double r1 = 10.05;
  double lit = 0;
  for (int j = 0; j < kAzimuthal; ++j) {
    const double phi = 2 * kPi * (j + 0.5) / kAzimuthal;
    for (int i = 0; i < kRadial; ++i) {
      const double r = r0 + (r1 - r0) * (i + 0.5) / kRadial;
      const AperturePoint a =
          apertureFieldAt(s, feed, kGHz, r * std::cos(phi), r * std::sin(phi));
      if (a.lit)
        lit += a.intensity * r * (r1 - r0) / kRadial * 2 * kPi / kAzimuthal;
    }
  }
  EXPECT_EQ(f.blockedPower, 0);
  EXPECT_NEAR((lit + f.spilloverPower) / f.feedPower, 1.0, 1e-3);
  // Spillover past the rim alone: the cos^n(theta/2) feed's closed form,
  // 1 - cos^(2n+2)(theta_e/2) inside the cone.
  const double n = -0.5 * std::log(10.0) / std::log(std::cos(15.0 * kDegree));
  const double inside =
      1 - std::pow(std::cos(g.inputs.feedHalfAngle / 2), 2 * n + 2);
  const ApertureField still = illuminateAperture(ringFocusSystem(g, {}), feed,
                                                 kGHz, kWavelength, {}, 1);
  EXPECT_NEAR(still.spilloverPower / still.feedPower, 1 - inside, 1e-6);
}

// Four struts 0.1 wide from the subreflector's rim to r = 6, against the
// symmetric aperture: the intensity I = E^2 sin(t) / (rho rho') and the
// amplitude sqrt(I) integrated along each strut in the feed angle t.
TEST(ApertureFieldTest, StrutsBlockTheirStripsOfTheAperture) {
  const ExactDesign g = typicalDesign();
  const FeedField feed = typicalFeed();
  Perturbation p;
  p.struts = {4, 0.1, 6.0};
  const ApertureField blocked =
      illuminateAperture(ringFocusSystem(g, p), feed, kGHz, kWavelength, {}, 4);
  const ApertureField clear = illuminateAperture(ringFocusSystem(g, {}), feed,
                                                 kGHz, kWavelength, {}, 4);
  double low = 0;
  double high = g.inputs.feedHalfAngle;
  for (int i = 0; i < 60; ++i) {
    const double mid = 0.5 * (low + high);
    (apertureRadiusOf(g, mid) < 6.0 ? low : high) = mid;
  }
  const double foot = low;
  constexpr int kSteps = 4000;
  double power = 0;
  double strip = 0;
  double whole = 0;
  const double edge = g.inputs.feedHalfAngle;
  for (int i = 0; i <= kSteps; ++i) {
    const double w = (i == 0 || i == kSteps) ? 1 : (i % 2 ? 4 : 2);
    // t = foot s^2 along the struts, t = edge s^2 over the whole aperture.
    const double s = static_cast<double>(i) / kSteps;
    for (double range : {foot, edge}) {
      const double t = range * s * s;
      const double dt = 2 * range * s * w / (3.0 * kSteps);
      const double e = ePlane(feed, t);
      const double rho = apertureRadiusOf(g, t);
      const double slope = apertureRadiusSlope(g, t);
      if (range == foot) {
        power += dt * e * e * std::sin(t) / rho;
        strip += dt * e * std::sqrt(std::sin(t) * slope / rho);
      } else {
        whole += dt * e * std::sqrt(std::sin(t) * rho * slope);
      }
    }
  }
  EXPECT_NEAR(blocked.blockedPower / (4 * 0.1 * power), 1.0, 1e-3);
  const double loss =
      gainDb(farField(blocked, 0, 0)) - gainDb(farField(clear, 0, 0));
  EXPECT_NEAR(loss, 20 * std::log10(1 - 4 * 0.1 * strip / (2 * kPi * whole)),
              0.005);
  EXPECT_NEAR(blocked.spilloverPower, clear.spilloverPower, 1e-12);
}

// A paraboloid fed at its focus by cos^q(t), 10 dB down at the rim: a small
// lateral feed move d turns the beam by sin(theta) = BDF d / F, against the
// first-order integral over the aperture amplitude A(r) (r = 2F tan(t/2),
// A = cos^q(t) (1 + cos t) / 2F),
//   BDF = int A r^3 / (1 + r^2 / 4F^2) dr / int A r^3 dr,
// and the classical (1 + 0.36 (D/4F)^2) / (1 + (D/4F)^2).
TEST(ApertureFieldTest, PrimeFocusBeamDeviationFactor) {
  constexpr double kDiameter = 100.0;  // wavelengths
  constexpr double kMove = 0.05;
  struct Case {
    double fd;
  };
  for (const Case c : {Case{0.4}, Case{0.8}}) {
    SCOPED_TRACE(testing::Message() << "F/D " << c.fd);
    const double F = c.fd * kDiameter;
    const double rim = 2 * std::atan(kDiameter / (4 * F));
    const double q = -0.5 / std::log10(std::cos(rim));
    const FeedField feed = FeedField::ofPattern(
        FeedPattern::cosTheta(static_cast<float>(q)), static_cast<float>(rim));
    auto amplitude = [&](double t) { return ePlane(feed, t); };
    Perturbation p;
    p.feedOffset = {kMove, 0, 0};
    const ApertureField f = illuminateAperture(
        primeFocusSystem(F, kDiameter, p), feed, kGHz, 1.0, {}, 4);
    const BeamPeak peak = beamPeak(f);
    const double measured = std::sin(peak.theta) * F / kMove;
    EXPECT_NEAR(std::remainder(peak.phi, 2 * kPi), kPi, 1e-6);
    double num = 0;
    double den = 0;
    constexpr int kSteps = 4000;
    for (int i = 0; i <= kSteps; ++i) {
      const double w = (i == 0 || i == kSteps) ? 1 : (i % 2 ? 4 : 2);
      const double r = 0.5 * kDiameter * i / kSteps;
      const double t = 2 * std::atan(r / (2 * F));
      const double a = amplitude(t) * (1 + std::cos(t)) / (2 * F);
      num += w * a * r * r * r / (1 + r * r / (4 * F * F));
      den += w * a * r * r * r;
    }
    EXPECT_NEAR(measured / (num / den), 1.0, 0.005);
    const double ratio = std::pow(kDiameter / (4 * F), 2);
    EXPECT_NEAR(measured / ((1 + 0.36 * ratio) / (1 + ratio)), 1.0, 0.01);
  }
}

struct Tilted {
  BeamPeak peak;
  double lossDb;
};

Tilted perturbedPeak(const Perturbation& p, const ApertureSampling& sampling) {
  const ExactDesign g = typicalDesign();
  const FeedField feed = typicalFeed();
  const ApertureField clear = illuminateAperture(
      ringFocusSystem(g, {}), feed, kGHz, kWavelength, sampling, 4);
  const ApertureField f = illuminateAperture(ringFocusSystem(g, p), feed, kGHz,
                                             kWavelength, sampling, 4);
  const BeamPeak peak = beamPeak(f);
  return {peak, peak.gainDb - gainDb(farField(clear, 0, 0))};
}

Perturbation feedMove(Vec3 wavelengths) {
  Perturbation p;
  p.feedOffset = kWavelength * wavelengths;
  return p;
}

TEST(ApertureFieldTest, LateralMovesSquintLinearlyAndLoseSymmetrically) {
  struct Case {
    const char* name;
    Vec3 direction;  // one wavelength
    bool subreflector;
  };
  for (const Case c :
       {Case{"feed x", {1, 0, 0}, false}, Case{"feed y", {0, 1, 0}, false},
        Case{"subreflector x", {1, 0, 0}, true}}) {
    SCOPED_TRACE(c.name);
    auto moved = [&](double amount) {
      Perturbation p;
      (c.subreflector ? p.subreflectorOffset : p.feedOffset) =
          (amount * kWavelength) * c.direction;
      return perturbedPeak(p, {});
    };
    const Tilted quarter = moved(0.25);
    const Tilted half = moved(0.5);
    const Tilted back = moved(-0.5);
    EXPECT_NEAR(half.peak.theta / quarter.peak.theta, 2.0, 0.02);
    EXPECT_LT(half.lossDb, quarter.lossDb);
    EXPECT_NEAR(back.lossDb, half.lossDb, 1e-4);
    EXPECT_NEAR(back.peak.theta, half.peak.theta, 1e-4 * half.peak.theta);
    // The beam swings in the plane of the move, to opposite sides.
    const double plane = std::atan2(c.direction.y, c.direction.x);
    EXPECT_NEAR(std::abs(std::sin(half.peak.phi - plane)), 0.0, 1e-6);
    EXPECT_NEAR(std::cos(half.peak.phi - back.peak.phi), -1.0, 1e-9);
  }
}

// To first order a feed moved by d across the axis lengthens the path of
// the ray leaving at (t, phi) by -d sin(t) cos(phi), and that ray lands at
// the far azimuth phi + pi: the pattern is then the symmetric integral of
// A(rho) J0(k (u rho - d sin t)), whose peak in u is the squint.
TEST(ApertureFieldTest, FeedSquintMatchesTheFirstOrderIntegral) {
  const ExactDesign g = typicalDesign();
  const FeedField feed = typicalFeed();
  const double move = 0.25 * kWavelength;
  const double k = 2 * kPi / kWavelength;
  auto gain = [&](double u) {
    const double edge = g.inputs.feedHalfAngle;
    constexpr int kSteps = 2000;
    double sum = 0;
    for (int i = 0; i <= kSteps; ++i) {
      const double s = static_cast<double>(i) / kSteps;
      const double t = edge * s * s;
      const double w = (i == 0 || i == kSteps) ? 1 : (i % 2 ? 4 : 2);
      const double rho = apertureRadiusOf(g, t);
      sum +=
          w * s * ePlane(feed, t) *
          std::sqrt(std::sin(t) * rho * apertureRadiusSlope(g, t)) *
          std::cyl_bessel_j(0.0, std::abs(k * (u * rho - move * std::sin(t))));
    }
    return sum * sum;
  };
  // Golden-section search over a beamwidth.
  double lo = 0;
  double hi = kWavelength / 20.0;
  const double r = (std::sqrt(5.0) - 1) / 2;
  for (int i = 0; i < 60; ++i) {
    const double a = hi - r * (hi - lo);
    const double b = lo + r * (hi - lo);
    if (gain(a) > gain(b))
      hi = b;
    else
      lo = a;
  }
  const Tilted t = perturbedPeak(feedMove({0.25, 0, 0}), {});
  EXPECT_NEAR(std::sin(t.peak.theta) / (0.5 * (lo + hi)), 1.0, 0.005);
}

// A feed turned about its phase centre spills what its turned pattern
// radiates outside the cone the subreflector's rim subtends about +z: the
// sphere integral of E(angle from the turned boresight)^2 on a fine grid.
TEST(ApertureFieldTest, TiltedFeedSpillsItsPatternOutsideTheRimCone) {
  const ExactDesign g = typicalDesign();
  const FeedField feed = typicalFeed();
  const double tilt = 5.0 * kDegree;
  Perturbation p;
  p.feedTiltY = tilt;
  const ApertureField f =
      illuminateAperture(ringFocusSystem(g, p), feed, kGHz, kWavelength, {}, 4);
  // The turned boresight: from +z toward +x.
  const Vec3 b{std::sin(tilt), 0, std::cos(tilt)};
  constexpr int kTheta = 3000;
  constexpr int kPhi = 720;
  double outside = 0;
  double all = 0;
  for (int i = 0; i < kTheta; ++i) {
    const double t = kPi * (i + 0.5) / kTheta;
    for (int j = 0; j < kPhi; ++j) {
      const double phi = 2 * kPi * (j + 0.5) / kPhi;
      const Vec3 u{std::sin(t) * std::cos(phi), std::sin(t) * std::sin(phi),
                   std::cos(t)};
      const double e =
          ePlane(feed, std::acos(std::clamp(dot(u, b), -1.0, 1.0)));
      const double w = e * e * std::sin(t);
      all += w;
      if (t > g.inputs.feedHalfAngle) outside += w;
    }
  }
  EXPECT_NEAR(f.spilloverPower / f.feedPower, outside / all, 2e-5);
  // The turned pattern lights the subreflector off centre: a loss, and
  // more spillover than the straight feed's.
  const ApertureField straight = illuminateAperture(
      ringFocusSystem(g, {}), feed, kGHz, kWavelength, {}, 4);
  EXPECT_GT(f.spilloverPower, 1.2 * straight.spilloverPower);
  EXPECT_LT(beamPeak(f).gainDb, gainDb(farField(straight, 0, 0)));
}

TEST(ApertureFieldTest, AxialMovesDoNotSquint) {
  for (double z : {-1.0, 0.5, 1.0}) {
    SCOPED_TRACE(z);
    const Tilted t = perturbedPeak(feedMove({0, 0, z}), {});
    EXPECT_LT(t.peak.theta, 1e-9);
    EXPECT_LT(t.lossDb, 0.0);
  }
}

// The default sampling against twice as many rays each way: the loss at the
// peak within 5e-4 dB and the squint within 1e-4 of itself, for moves large
// enough that the feed's rays part at the subreflector's point (a feed
// moved 2 wavelengths across the axis), a tilt and struts.
TEST(ApertureFieldTest, ConvergesAsTheSamplingDoubles) {
  struct Case {
    const char* name;
    Perturbation p;
  };
  Perturbation tilt;
  tilt.subreflectorTiltY = kWavelength / 1.5;  // the rim moves a wavelength
  Perturbation moved = feedMove({0.5, 0.0, 0.25});
  moved.struts = {4, 0.1, 6.0};
  const Case cases[] = {{"feed 2 wavelengths across", feedMove({2, 0, 0})},
                        {"feed across and along, struts", moved},
                        {"subreflector tilted", tilt}};
  const ApertureSampling base{};
  const ApertureSampling fine{2 * base.radial, 2 * base.azimuthal,
                              2 * base.strutAlong};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Tilted a = perturbedPeak(c.p, base);
    const Tilted b = perturbedPeak(c.p, fine);
    EXPECT_NEAR(a.lossDb, b.lossDb, 5e-4);
    EXPECT_NEAR(a.peak.theta / b.peak.theta, 1.0, 1e-4);
  }
}

TEST(ApertureFieldTest, SameFieldOnAnyNumberOfWorkers) {
  Perturbation p = feedMove({0.3, -0.2, 0.1});
  p.struts = {3, 0.2, 7.0};
  const ReflectorSystem s = ringFocusSystem(typicalDesign(), p);
  const ApertureSampling sampling{16, 48, 16};
  const ApertureField one =
      illuminateAperture(s, typicalFeed(), kGHz, kWavelength, sampling, 1);
  const ApertureField many =
      illuminateAperture(s, typicalFeed(), kGHz, kWavelength, sampling, 7);
  ASSERT_EQ(one.elements.size(), many.elements.size());
  for (std::size_t i = 0; i < one.elements.size(); ++i) {
    EXPECT_EQ(one.elements[i].ex, many.elements[i].ex);
    EXPECT_EQ(one.elements[i].ey, many.elements[i].ey);
  }
  EXPECT_EQ(one.blockedPower, many.blockedPower);
  const std::vector<double> thetas{-0.01, 0.0, 0.002, 0.02};
  const auto cutOne = farFieldCut(one, 0.7, thetas, 1);
  const auto cutMany = farFieldCut(many, 0.7, thetas, 3);
  for (std::size_t i = 0; i < thetas.size(); ++i)
    EXPECT_EQ(cutOne[i].co, cutMany[i].co);
}

// A feed moved 2 wavelengths across the axis squints the beam by more
// than a beamwidth in the phi = 0 plane. The phi = 90 cut through the axis
// then runs along the main beam's flank, and what a sidelobe search finds
// there is within a decibel of the cut's top; the cut through the peak
// holds the peak and, the antenna being mirror-symmetric in y, is
// symmetric about it, its first sidelobe no lower than the perfect
// antenna's (-19.4 dB; the coma raises it) and below -15 dB.
TEST(ApertureFieldTest, SidelobesOfASquintedBeamInTheCutThroughItsPeak) {
  const ExactDesign g = typicalDesign();
  const FeedField feed = typicalFeed();
  const ApertureField clear = illuminateAperture(ringFocusSystem(g, {}), feed,
                                                 kGHz, kWavelength, {}, 4);
  const ApertureField moved = illuminateAperture(
      ringFocusSystem(g, feedMove({2, 0, 0})), feed, kGHz, kWavelength, {}, 4);
  const BeamPeak peak = beamPeak(moved, 4);
  const double beam = halfPowerBeamwidth(clear, 0.0);
  ASSERT_GT(peak.theta, beam);
  std::vector<double> offsets;
  for (int i = -320; i <= 320; ++i) offsets.push_back(i * beam / 40.0);
  auto decibels = [](const std::vector<FarField>& cut) {
    std::vector<double> db;
    for (const FarField& f : cut) db.push_back(gainDb(f));
    return db;
  };
  const double across = 90.0 * kDegree;
  const std::vector<double> through =
      decibels(farFieldCutThrough(moved, peak, across, offsets, 4));
  const std::vector<double> axis =
      decibels(farFieldCut(moved, across, offsets, 4));
  const std::vector<double> perfect =
      decibels(farFieldCut(clear, across, offsets, 4));
  EXPECT_NEAR(through[320], peak.gainDb, 1e-9);
  for (std::size_t i = 0; i < through.size(); ++i)
    EXPECT_NEAR(through[i], through[through.size() - 1 - i], 1e-3);
  const double lobe = *firstSidelobeDb(through);
  EXPECT_GT(*firstSidelobeDb(axis), -1.0);
  EXPECT_GT(lobe, *firstSidelobeDb(perfect) - 0.01);
  EXPECT_LT(lobe, -15.0);
}

TEST(ApertureFieldTest, FirstSidelobeOfSampledCuts) {
  struct Case {
    std::vector<double> db;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {{-30, -20, -35, -10, 0, -8, -25, -14, -18}, -14.0},  // the higher side
      {{-40, -13, -30, 0, -30, -20, -50}, -13.0},
      {{0, -3, -9, -20}, std::nullopt},   // falls all the way
      {{-20, -10, -5, 0}, std::nullopt},  // peak at the end
      {{0, -30, -20, -20, -40}, -20.0},   // a flat top
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> got = firstSidelobeDb(c.db);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.expected);
    }
  }
}

}  // namespace
}  // namespace ringfocus

namespace ringfocus {
namespace {

// The typical feed as cuts at 2001 angles, each plane's fields made by
// `fields` from the real amplitude.
template <class Fields>
FeedField tabulatedTypicalFeed(Fields fields) {
  const FeedField real = typicalFeed();
  PlaneCut cut;
  cut.frequencyGHz = kGHz;
  for (int i = 0; i <= 2000; ++i) {
    const double theta = kPi * i / 2000;
    cut.angles.push_back(theta);
    cut.fields.push_back(fields(ePlane(real, theta)));
  }
  return FeedField::ofCuts({cut});
}

// A feed's phase that is the same at every angle turns the far field's
// phase by as much and changes no power; a feed radiating only the
// cross-polar field of another is that feed turned a quarter about its
// boresight, so on the symmetric antenna its far field is the other's
// turned: the co-polar gain becomes cross-polar.
TEST(ApertureFieldTest, FeedPhaseAndCrossPolarFieldAreTraced) {
  const ExactDesign g = typicalDesign();
  const ReflectorSystem s = ringFocusSystem(g, {});
  const FeedField real = tabulatedTypicalFeed([](double a) -> FeedPlaneFields {
    return {{a, 0.0}, {a, 0.0}};
  });
  ASSERT_TRUE(real.realCoPolar());
  const std::complex<double> turn = std::polar(1.0, 0.7);
  const FeedField phased =
      tabulatedTypicalFeed([&](double a) -> FeedPlaneFields {
        return {{a * turn, 0.0}, {a * turn, 0.0}};
      });
  const FeedField crossed =
      tabulatedTypicalFeed([](double a) -> FeedPlaneFields {
        return {{0.0, a}, {0.0, a}};
      });
  ASSERT_FALSE(phased.realCoPolar());
  ASSERT_FALSE(crossed.realCoPolar());
  const ApertureField f0 =
      illuminateAperture(s, real, kGHz, kWavelength, {}, 4);
  const ApertureField f1 =
      illuminateAperture(s, phased, kGHz, kWavelength, {}, 4);
  const ApertureField f2 =
      illuminateAperture(s, crossed, kGHz, kWavelength, {}, 4);
  EXPECT_NEAR(f1.feedPower / f0.feedPower, 1.0, 1e-12);
  EXPECT_NEAR(f2.feedPower / f0.feedPower, 1.0, 1e-12);
  for (double thetaDeg : {0.0, 0.05, 0.2}) {
    SCOPED_TRACE(thetaDeg);
    const FarField a = farField(f0, thetaDeg * kDegree, 0.0);
    const FarField b = farField(f1, thetaDeg * kDegree, 0.0);
    EXPECT_NEAR(std::abs(b.co - a.co * turn), 0.0, 1e-9 * std::abs(a.co));
    // Turned a quarter: the E-plane cut of one is the H-plane cut of the
    // other, and what was co-polar there is cross-polar.
    const FarField h = farField(f0, thetaDeg * kDegree, kPi / 2);
    const FarField c = farField(f2, thetaDeg * kDegree, 0.0);
    EXPECT_NEAR(std::abs(c.cross), std::abs(h.co), 1e-9 * std::abs(h.co));
    EXPECT_NEAR(std::abs(c.co), 0.0, 1e-6 * std::abs(h.co));
  }
}

// The feed's phase centre in front of the design's feed point is the feed
// moved that far along its boresight.
TEST(ApertureFieldTest, PhaseCentreMovesTheFeedAlongItsBoresight) {
  const ExactDesign g = typicalDesign();
  const double n = std::get<CosHalfAngleField>(typicalFeed().form()).exponent;
  const Antenna shifted =
      antennaOf(g, FeedField::of(CosHalfAngleField{n}, 0.3 * kWavelength), kGHz,
                *lengthUnitNamed("m"));
  Perturbation moved;
  moved.feedOffset = {0.0, 0.0, 0.3 * kWavelength};
  const ApertureField a = illuminateAperture(shifted, {}, {}, 4);
  const ApertureField b = illuminateAperture(
      ringFocusSystem(g, moved), typicalFeed(), kGHz, kWavelength, {}, 4);
  EXPECT_NEAR(gainDb(farField(a, 0, 0)), gainDb(farField(b, 0, 0)), 1e-9);
  const ApertureField centred = illuminateAperture(
      antennaOf(g, typicalFeed(), kGHz, *lengthUnitNamed("m")), {}, {}, 4);
  // And it costs gain, as an axial defocus does.
  EXPECT_LT(gainDb(farField(a, 0, 0)), gainDb(farField(centred, 0, 0)) - 0.05);
}

// The aliased field of the trace's sum, against the 1-D integral (which
// has no aperture samples to alias): 90 dB or more below the peak out to
// the trusted angle, and more than 70 dB below it at twice that angle,
// so the limit is neither loose nor far too tight. The error is the
// difference of the two fields' magnitudes relative to the peak's.
TEST(ApertureFieldTest, FarFieldHoldsToTheAngleItsSamplingTrusts) {
  struct Case {
    const char* name;
    double wavelength;
    ApertureSampling sampling;
  };
  const Case cases[] = {
      {"10 GHz, default sampling", kWavelength, {}},
      {"10 GHz, twice the points each way", kWavelength, {128, 384, 96}},
      {"5 GHz, default sampling", 2 * kWavelength, {}},
  };
  const ExactDesign g = typicalDesign();
  const FeedField feed = typicalFeed();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ApertureField f = illuminateAperture(
        ringFocusSystem(g, {}), feed, kGHz, c.wavelength, c.sampling, 4);
    const double limit = trustedFarFieldAngle(f.wavelength, f.largestGap);
    const double peak = symmetricGainDb(g, feed, 0.0, c.wavelength);
    auto errorDb = [&](double theta) {
      const double reference = std::pow(
          10.0, (symmetricGainDb(g, feed, theta, c.wavelength) - peak) / 20);
      double worst = -400;
      for (double phi : {0.0, 30.0, 90.0, 225.0}) {
        const double traced = std::pow(
            10.0, (gainDb(farField(f, theta, phi * kDegree)) - peak) / 20);
        worst = std::max(worst,
                         20 * std::log10(std::abs(traced - reference) + 1e-30));
      }
      return worst;
    };
    for (double part : {0.5, 0.8, 1.0}) {
      SCOPED_TRACE(testing::Message() << "at " << part << " of the limit");
      EXPECT_LT(errorDb(part * limit), -90);
    }
    EXPECT_GT(errorDb(2 * limit), -70);
  }
}

TEST(ApertureFieldTest, TrustedAngleRuleAndItsWords) {
  // sin(theta) = 0.6 wavelength / gap.
  EXPECT_NEAR(trustedFarFieldAngle(1.0, 12.0), std::asin(0.05), 1e-15);
  EXPECT_NEAR(trustedFarFieldAngle(1.0, 0.5), kPi / 2, 1e-15);
  EXPECT_EQ(farFieldAngleFault("theta_deg", 2.689 * kDegree),
            "theta_deg must be within +-2.68 degrees of the axis, where the "
            "aperture's sampling holds (Design.radiation has the unperturbed "
            "antenna's whole sphere)");
}

}  // namespace
}  // namespace ringfocus
