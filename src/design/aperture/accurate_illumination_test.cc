#include "design/aperture/accurate_illumination.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <variant>
#include <vector>

namespace ringfocus {
namespace {

// Adaptive Simpson, to an absolute tolerance.
double simpson(const std::function<double(double)>& f, double a, double b,
               double fa, double fm, double fb, double whole, double tol,
               int depth) {
  const double m = 0.5 * (a + b);
  const double lm = f(0.5 * (a + m));
  const double rm = f(0.5 * (m + b));
  const double left = (m - a) / 6.0 * (fa + 4.0 * lm + fm);
  const double right = (b - m) / 6.0 * (fm + 4.0 * rm + fb);
  if (depth <= 0 || std::abs(left + right - whole) <= 15.0 * tol)
    return left + right + (left + right - whole) / 15.0;
  return simpson(f, a, m, fa, lm, fm, left, tol / 2, depth - 1) +
         simpson(f, m, b, fm, rm, fb, right, tol / 2, depth - 1);
}

double integrate(const std::function<double(double)>& f, double a, double b,
                 double tol) {
  const double fa = f(a), fm = f(0.5 * (a + b)), fb = f(b);
  return simpson(f, a, b, fa, fm, fb, (b - a) / 6.0 * (fa + 4.0 * fm + fb), tol,
                 24);
}

struct Case {
  double F, D, Ds, fd;
  float beamwidth, level;  // the cos^n(theta/2) feed
};

// The aperture seen from the aperture: E(rho) on the main reflector's
// radii, the feed angle of each radius found by bisection of the ray map,
// integrated in rho (with rho = Ds/2 + s^2, which takes the square-root
// start of the field at the inner edge). The feed is cos^n(theta/2) in
// double precision.
struct ApertureReference {
  double fieldIntegral;
  double powerIntegral;
};

ApertureReference referenceIntegrals(
    const ExactDesign& g, const std::function<double(double)>& amplitude,
    const std::vector<double>& kinks = {}) {
  const double thetaE = g.inputs.feedHalfAngle;
  const double rho0 = apertureRadiusOf(g, 0.0);
  const double rho1 = apertureRadiusOf(g, thetaE);
  auto thetaOf = [&](double rho) {
    double low = 0, high = thetaE;
    for (int i = 0; i < 64; ++i) {
      const double mid = 0.5 * (low + high);
      (apertureRadiusOf(g, mid) < rho ? low : high) = mid;
    }
    return 0.5 * (low + high);
  };
  // |d rho/d theta| from the inverse map, by a central difference in rho.
  auto field = [&](double rho, double& power) {
    const double theta = thetaOf(rho);
    const double h = 1e-4 * (rho1 - rho0);
    const double lo = std::max(rho0, rho - h), hi = std::min(rho1, rho + h);
    const double dThetaDRho = (thetaOf(hi) - thetaOf(lo)) / (hi - lo);
    const double a = amplitude(theta);
    const double e2 = a * a * std::sin(theta) * dThetaDRho / rho;
    power = e2;
    return std::sqrt(e2);
  };
  // Pieces between the radii of the amplitude's kinks, each smooth.
  std::vector<double> ends{0.0};
  for (double kink : kinks) {
    if (kink > 0 && kink < thetaE) {
      ends.push_back(std::sqrt(apertureRadiusOf(g, kink) - rho0));
    }
  }
  ends.push_back(std::sqrt(rho1 - rho0));
  ApertureReference ref{};
  for (std::size_t e = 0; e + 1 < ends.size(); ++e) {
    ref.fieldIntegral += integrate(
        [&](double s) {
          double p;
          const double rho = rho0 + s * s;
          return s == 0 ? 0.0 : field(rho, p) * rho * 2.0 * s;
        },
        ends[e], ends[e + 1], 1e-10 * rho1 * rho1);
    ref.powerIntegral += integrate(
        [&](double s) {
          double p;
          const double rho = rho0 + s * s;
          if (s == 0) return 0.0;
          field(rho, p);
          return p * rho * 2.0 * s;
        },
        ends[e], ends[e + 1], 1e-10);
  }
  return ref;
}

// Designs across the study's ranges: f/D from 0.15 to 1.2, small and large
// subreflectors, narrow and wide feeds.
const Case kCases[] = {
    {8.0, 20.0, 3.0, 0.6, 60.0f, 10.0f},  {8.0, 20.0, 2.3, 0.88, 60.0f, 10.0f},
    {8.0, 20.0, 1.0, 0.15, 60.0f, 10.0f}, {8.0, 20.0, 5.0, 1.2, 30.0f, 12.0f},
    {6.0, 16.0, 5.6, 0.4, 120.0f, 10.0f}, {8.0, 20.0, 3.0, 0.3, 90.0f, 3.0f},
};

TEST(AccurateIlluminationTest, TaperAgreesWithAnIntegrationOverTheAperture) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "Ds " << c.Ds << " f/D " << c.fd);
    const auto g = solveExactDesign({c.F, c.D, c.Ds, feedHalfAngleOfFD(c.fd)});
    ASSERT_TRUE(g);
    const FeedPattern feed = FeedPattern::cosHalfAngle(c.beamwidth, c.level);
    const double n = feed.cosHalfAngle()->exponent;
    const ApertureReference ref = referenceIntegrals(
        *g, [n](double theta) { return std::pow(std::cos(theta / 2.0), n); });
    const double a = c.D / 2.0;
    const double referenceDb =
        10.0 * std::log10(2.0 * ref.fieldIntegral * ref.fieldIntegral /
                          (a * a * ref.powerIntegral));
    const AccurateLosses losses = accurateFeedLosses(*g, feed);
    EXPECT_NEAR(losses.taperDb, referenceDb, 1e-5);

    // Energy: what reaches the aperture is what the feed sends inside the
    // rim, 4 (1 - cos^(2n+2)(thetaE/2)) / (2n + 2) for cos^n(theta/2).
    const double inside =
        4.0 *
        (1.0 - std::pow(std::cos(g->inputs.feedHalfAngle / 2.0), 2.0 * n + 2)) /
        (2.0 * n + 2.0);
    EXPECT_NEAR(ref.powerIntegral / inside, 1.0, 1e-6);
    EXPECT_NEAR(apertureIntegrals(*g, feed).power / inside, 1.0, 1e-6);
    EXPECT_NEAR(losses.spilloverDb, 10.0 * std::log10(inside * (n + 1) / 2.0),
                1e-5);
  }
}

// A measured pattern, interpolated linearly in dB between rows 5 degrees
// apart: its amplitude has a kink at every row, which the rule must
// integrate to 1e-5 dB as well. The reference interpolates the same rows in
// double precision and integrates between the kinks.
TEST(AccurateIlluminationTest, TaperOfAMeasuredPattern) {
  std::vector<FeedTableRow> rows;
  std::vector<double> angles, levels;
  for (int deg = 0; deg <= 180; deg += 5) {
    const double t = deg * std::numbers::pi / 180.0;
    const double level = std::max(
        -59.0, 20.0 * 6.0 * std::log10(std::max(std::cos(t / 2), 1e-9)));
    rows.push_back({static_cast<double>(deg), level, std::nullopt});
    angles.push_back(t);
    levels.push_back(level);
  }
  auto made = FeedPattern::tabulated(rows);
  ASSERT_TRUE(std::holds_alternative<FeedPattern>(made));
  const FeedPattern feed = std::get<FeedPattern>(made);
  auto amplitude = [&](double theta) {
    std::size_t k = 1;
    while (k + 1 < angles.size() && angles[k] < theta) ++k;
    const double t = (theta - angles[k - 1]) / (angles[k] - angles[k - 1]);
    return std::pow(10.0,
                    (levels[k - 1] + t * (levels[k] - levels[k - 1])) / 20.0);
  };
  for (const Case& c : {kCases[0], kCases[2], kCases[4]}) {
    SCOPED_TRACE(testing::Message() << "Ds " << c.Ds << " f/D " << c.fd);
    const auto g = solveExactDesign({c.F, c.D, c.Ds, feedHalfAngleOfFD(c.fd)});
    ASSERT_TRUE(g);
    const ApertureReference ref = referenceIntegrals(*g, amplitude, angles);
    const double a = c.D / 2.0;
    const double referenceDb =
        10.0 * std::log10(2.0 * ref.fieldIntegral * ref.fieldIntegral /
                          (a * a * ref.powerIntegral));
    EXPECT_NEAR(accurateFeedLosses(*g, feed).taperDb, referenceDb, 1e-5);
  }
}

// A feed whose power stays inside the rim and an aperture filled evenly
// would lose nothing; a uniform aperture field needs A^2 sin theta d theta
// proportional to rho d rho, so no feed of ours gives it, but the taper can
// never exceed 0 dB (Cauchy-Schwarz) and falls as the feed narrows.
TEST(AccurateIlluminationTest, TaperFallsAsTheFeedNarrows) {
  const auto g = solveExactDesign({8.0, 20.0, 3.0, feedHalfAngleOfFD(0.6)});
  ASSERT_TRUE(g);
  double previous = 0;
  for (float beamwidth : {200.0f, 120.0f, 60.0f, 30.0f, 15.0f}) {
    const double taper =
        accurateFeedLosses(*g, FeedPattern::cosHalfAngle(beamwidth, 10.0f))
            .taperDb;
    EXPECT_LT(taper, previous) << beamwidth;
    previous = taper;
  }
}

// An antenna's feed field: the cos^n(theta/2) form's spillover is its
// closed form, the power inside thetaE being 1 - cos^(2n+2)(thetaE / 2) of
// all, and its taper that of the same feed as the dialog's pattern; the
// same feed as fine cuts loses the same to the cuts' interpolation, and a
// feed radiating that field cross-polarised loses as much (its power is
// the same, turned a quarter about the boresight).
TEST(AccurateIlluminationTest, AntennaFeedFieldLosses) {
  const auto g = solveExactDesign({8.0, 20.0, 3.0, feedHalfAngleOfFD(0.6)});
  ASSERT_TRUE(g);
  const FeedPattern pattern = FeedPattern::cosHalfAngle(60.0f, 10.0f);
  const double n = pattern.cosHalfAngle()->exponent;
  const LengthUnit& metres = *lengthUnitNamed("m");
  const AccurateLosses analytic = accurateFeedLosses(
      antennaOf(*g, FeedField::cosHalfAngle(n), 10.0, metres));
  const double thetaE = g->inputs.feedHalfAngle;
  EXPECT_NEAR(analytic.spilloverDb,
              10 * std::log10(1 - std::pow(std::cos(thetaE / 2), 2 * n + 2)),
              1e-9);
  EXPECT_NEAR(analytic.taperDb, accurateFeedLosses(*g, pattern).taperDb, 1e-5);
  // A pattern feed is the pattern's losses exactly.
  const AccurateLosses viaPattern = accurateFeedLosses(
      antennaOf(*g, FeedField::ofPattern(pattern, thetaE), 10.0, metres));
  EXPECT_EQ(viaPattern.taperDb, accurateFeedLosses(*g, pattern).taperDb);
  EXPECT_EQ(viaPattern.spilloverDb,
            accurateFeedLosses(*g, pattern).spilloverDb);

  PlaneCut co{10.0, {}, {}};
  PlaneCut cross{10.0, {}, {}};
  for (int i = 0; i <= 3000; ++i) {
    const double theta = std::numbers::pi * i / 3000;
    const double a = std::pow(std::cos(theta / 2), n);
    co.angles.push_back(theta);
    cross.angles.push_back(theta);
    co.fields.push_back({{a, 0.0}, {a, 0.0}});
    cross.fields.push_back({{0.0, a}, {0.0, a}});
  }
  for (const PlaneCut& cut : {co, cross}) {
    const AccurateLosses l = accurateFeedLosses(
        antennaOf(*g, FeedField::ofCuts({cut}), 10.0, metres));
    EXPECT_NEAR(l.spilloverDb, analytic.spilloverDb, 1e-5);
    EXPECT_NEAR(l.taperDb, analytic.taperDb, 1e-5);
  }
}

}  // namespace
}  // namespace ringfocus
