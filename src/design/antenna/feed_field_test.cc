#include "design/antenna/feed_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "design/antenna/antenna.h"

namespace ringfocus {
namespace {

constexpr double kPi = std::numbers::pi;

// cos^n(theta/2) chosen by its level at an angle is that level there, in
// both planes, real and without a cross-polar part, at any frequency.
TEST(FeedFieldTest, CosHalfAngleFeedHasItsLevelAtItsAngle) {
  const FeedField feed = FeedField::cosHalfAngleDown(30.0 * kPi / 180, 10.0);
  for (double ghz : {1.0, 12.0, 300.0}) {
    const FeedPlaneFields f = feed.at(30.0 * kPi / 180, ghz);
    EXPECT_NEAR(20 * std::log10(std::abs(f.e.co)), -10.0, 1e-12);
    EXPECT_EQ(f.e.co, f.h.co);
    EXPECT_EQ(f.e.cross, 0.0);
    EXPECT_EQ(f.h.cross, 0.0);
  }
  EXPECT_EQ(feed.at(0.0, 10.0).e.co, 1.0);
  EXPECT_TRUE(feed.realCoPolar());
  EXPECT_EQ(feed.phaseCentre(), 0.0);
}

// A pattern keeps each plane of a two-plane table apart, exactly as the
// pattern gives it, and an edge-taper feed is resolved at the rim it is
// given: its level there is its taper.
TEST(FeedFieldTest, PatternFeedGivesEachPlaneAsThePatternDoes) {
  const std::vector<FeedTableRow> rows = {
      {0, 0, 0}, {20, -3, -4}, {40, -12, -15}, {180, -40, -40}};
  const FeedPattern table = std::get<FeedPattern>(FeedPattern::tabulated(rows));
  const FeedField feed = FeedField::ofPattern(table, 0.7f);
  for (double theta : {0.0, 0.2, 0.5, 1.1}) {
    SCOPED_TRACE(theta);
    const FeedPlaneFields f = feed.at(theta, 10.0);
    const float t = static_cast<float>(theta);
    EXPECT_EQ(f.e.co.real(), table.planeAmplitude(0, t));
    EXPECT_EQ(f.h.co.real(), table.planeAmplitude(1, t));
    EXPECT_EQ(f.e.co.imag(), 0.0);
  }
  EXPECT_LT(std::abs(feed.at(0.5, 10.0).h.co),
            std::abs(feed.at(0.5, 10.0).e.co));

  const float rim = 0.6f;
  const FeedField taper =
      FeedField::ofPattern(FeedPattern::edgeTaper(12.0f), rim);
  EXPECT_NEAR(20 * std::log10(std::abs(taper.at(rim, 10.0).e.co)), -12.0,
              1e-5);  // the float pattern's rounding
}

// Cuts: linear between the given angles, real and imaginary parts apart;
// nothing past the last angle; the cut nearest the frequency asked.
TEST(FeedFieldTest, CutsInterpolateInAngleAndTakeTheNearestFrequency) {
  using C = std::complex<double>;
  PlaneCut low{10.0, {0.0, 0.2, 0.4}, {}};
  low.fields = {{{1.0, 0.0}, {1.0, 0.0}},
                {{C(0.0, 0.8), 0.1}, {0.6, C(0.0, -0.2)}},
                {{0.2, 0.0}, {0.1, 0.0}}};
  PlaneCut high{20.0, {0.0, 0.4}, {}};
  high.fields = {{{2.0, 0.0}, {2.0, 0.0}}, {{0.0, 0.0}, {0.0, 0.0}}};
  const FeedField feed = FeedField::ofCuts({low, high}, 0.05);
  EXPECT_FALSE(feed.realCoPolar());
  EXPECT_EQ(feed.phaseCentre(), 0.05);
  const FeedPlaneFields mid = feed.at(0.1, 14.0);
  EXPECT_NEAR(std::abs(mid.e.co - C(0.5, 0.4)), 0.0, 1e-15);
  EXPECT_NEAR(std::abs(mid.e.cross - C(0.05, 0.0)), 0.0, 1e-15);
  EXPECT_NEAR(std::abs(mid.h.co - C(0.8, 0.0)), 0.0, 1e-15);
  EXPECT_NEAR(std::abs(mid.h.cross - C(0.0, -0.1)), 0.0, 1e-15);
  EXPECT_NEAR(feed.at(0.1, 16.0).e.co.real(), 1.5, 1e-15);
  EXPECT_EQ(feed.at(0.5, 10.0).e.co, 0.0);
  EXPECT_NEAR(std::abs(feed.at(0.4, 10.0).h.co - 0.1), 0.0, 1e-15);
  // A cut without two angles radiates nothing rather than failing.
  const FeedField empty = FeedField::ofCuts({PlaneCut{10.0, {0.0}, {{}}}});
  EXPECT_EQ(empty.at(0.0, 10.0).e.co, 0.0);
  EXPECT_EQ(FeedField::ofCuts({}).at(0.1, 10.0).h.co, 0.0);
}

// A horn's, a beam's or a cut file's cuts are read in degrees, each plane's
// co- and cross-polar fields kept apart.
TEST(FeedFieldTest, FeedCutsBecomeAFeedField) {
  using C = std::complex<double>;
  FeedCuts cuts;
  cuts.thetaDeg = {0.0, 10.0, 20.0};
  cuts.e = {{1.0, C(0.5, 0.5), 0.1}, {0.0, 0.01, 0.02}};
  cuts.h = {{1.0, 0.4, C(0.0, 0.1)}, {0.0, 0.0, C(0.0, 0.03)}};
  const FeedField feed = FeedField::ofFeedCuts(cuts, 12.0, -0.02);
  EXPECT_EQ(feed.phaseCentre(), -0.02);
  const FeedPlaneFields f = feed.at(15.0 * kPi / 180, 12.0);
  EXPECT_NEAR(std::abs(f.e.co - C(0.3, 0.25)), 0.0, 1e-15);
  EXPECT_NEAR(std::abs(f.e.cross - C(0.015, 0.0)), 0.0, 1e-15);
  EXPECT_NEAR(std::abs(f.h.co - C(0.2, 0.05)), 0.0, 1e-15);
  EXPECT_NEAR(std::abs(f.h.cross - C(0.0, 0.015)), 0.0, 1e-15);
  EXPECT_EQ(feed.at(21.0 * kPi / 180, 12.0).e.co, 0.0);
}

// The wavelength by the exact speed of light, in the antenna's unit, and
// the surface loss exp(-(4 pi sigma / lambda)^2) of Ruze's rule: at 30 GHz
// lambda = 9.99308193 mm, so 0.3 mm rms keeps 0.867344 of the gain.
TEST(AntennaTest, WavelengthAndSurfaceLossFollowTheFrequencyAndUnit) {
  const std::optional<ExactDesign> design =
      solveExactDesign({0.9, 2.4, 0.3, 40.0 * kPi / 180});
  ASSERT_TRUE(design);
  const FeedField feed = FeedField::cosHalfAngle(20.0);
  struct Case {
    const char* unit;
    double wavelength;  // 299792458 / 30e9 m in the unit
  };
  for (const Case c : {Case{"m", 0.00999308193}, Case{"mm", 9.99308193},
                       Case{"in", 0.393428423}, Case{"ft", 0.0327857019}}) {
    SCOPED_TRACE(c.unit);
    const Antenna a = antennaOf(*design, feed, 30.0, *lengthUnitNamed(c.unit));
    EXPECT_NEAR(a.wavelength, c.wavelength, 5e-9 * c.wavelength);
    EXPECT_EQ(surfaceLossDb(a), 0.0);
  }
  const Antenna rough =
      antennaOf(*design, feed, 30.0, *lengthUnitNamed("mm"), 0.3);
  EXPECT_NEAR(std::pow(10.0, surfaceLossDb(rough) / 10), 0.867344, 5e-7);
}

}  // namespace
}  // namespace ringfocus
