#include "design/feed/feed_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "design/aperture/aperture_mapping.h"
#include "design/aperture/aperture_table.h"
#include "design/aperture/illumination.h"
#include "design/feed/feed_pattern.h"
#include "design/geometry/design_solution.h"
#include "reference_taper.h"
#include "solved_and_mapped.h"

namespace ringfocus {
namespace {

constexpr double kDeg = std::numbers::pi / 180;

// A cos^n(theta/2) feed's level in dB, kept above -300 dB where it falls to
// nothing at 180 degrees.
double cosHalfAngleDb(double n, double thetaDeg) {
  return std::max(20 * n * std::log10(std::cos(thetaDeg * kDeg / 2)), -300.0);
}

// Every degree from 0 to 180, one or two planes of cos^n(theta/2), offset
// by `peakDb` as a measured table in dBi would be.
std::vector<FeedTableRow> sampled(double n1, std::optional<double> n2,
                                  double peakDb = 0) {
  std::vector<FeedTableRow> rows;
  for (int deg = 0; deg <= 180; ++deg) {
    FeedTableRow& r = rows.emplace_back();
    r.angleDeg = deg;
    r.levelDb = cosHalfAngleDb(n1, deg) + peakDb;
    if (n2) r.secondLevelDb = cosHalfAngleDb(*n2, deg) + peakDb;
  }
  return rows;
}

FeedPattern tabulated(const std::vector<FeedTableRow>& rows) {
  auto made = FeedPattern::tabulated(rows);
  EXPECT_TRUE(std::holds_alternative<FeedPattern>(made));
  return std::get<FeedPattern>(made);
}

testing::SolvedAndMapped mapped(float F, float D, float Ds, float answer) {
  return testing::solvedAndMapped({F, D, Ds, answer});
}

// A table sampled from the dialog's feed every degree gives that feed's
// losses within 0.01 dB, wherever its peak level sits.
TEST(FeedTableTest, SampledCosHalfAngleFeedGivesItsLosses) {
  const struct {
    float F, D, Ds, answer, beamwidth, level;
    double peakDb;
  } cases[] = {
      {8, 20, 3, 0.6f, 60, 10, 0},      // the typical design
      {8, 20, 3, 0.6f, 60, 10, 17.5},   // the same table in dBi
      {8, 20, 3, 0.6f, 120, 15, 0},     // a broad feed
      {6, 16, 4, 0.35f, 140, 12, 0},    // the wide feed
      {10, 40, 4, -60.0f, 90, 10, -3},  // a spillover of about -1.8 dB
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.beamwidth << " at " << c.level);
    const testing::SolvedAndMapped state = mapped(c.F, c.D, c.Ds, c.answer);
    const FeedPattern cosN = FeedPattern::cosHalfAngle(c.beamwidth, c.level);
    const double n = cosN.cosHalfAngle()->exponent;
    const FeedPattern table = tabulated(sampled(n, std::nullopt, c.peakDb));
    ApertureTable a{}, b{};
    const FeedLosses expected = feedLosses(state.mapping, cosN, a);
    const FeedLosses losses = feedLosses(state.mapping, table, b);
    EXPECT_NEAR(losses.spillover, expected.spillover, 0.01);
    EXPECT_NEAR(losses.taper, expected.taper, 0.01);
    EXPECT_FLOAT_EQ(table.amplitude(0), 1.0f);
  }
}

// Two planes count with their mean power: the spillover against the closed
// form of the mean of two cos^n(theta/2) powers, the taper against the
// double-precision reference of the root of that mean.
TEST(FeedTableTest, TwoPlanesCountWithTheirMeanPower) {
  const testing::SolvedAndMapped state = mapped(8, 20, 3, 0.6f);
  const double n1 = 8, n2 = 20;
  const FeedPattern table = tabulated(sampled(n1, n2));
  ApertureTable amplitude{};
  const FeedLosses losses = feedLosses(state.mapping, table, amplitude);
  // int_0^t cos^2n(theta/2) sin(theta) = 2 (1 - cos^(2n+2)(t/2)) / (n + 1).
  const auto enclosed = [&](double t) {
    double sum = 0;
    for (double n : {n1, n2})
      sum += (1 - std::pow(std::cos(t / 2), 2 * n + 2)) / (n + 1);
    return sum;
  };
  EXPECT_NEAR(losses.spillover,
              10 * std::log10(enclosed(state.geometry.feedHalfAngle) /
                              enclosed(std::numbers::pi)),
              0.01);
  const auto rootMean = [&](double t) {
    return std::sqrt((std::pow(std::cos(t / 2), 2 * n1) +
                      std::pow(std::cos(t / 2), 2 * n2)) /
                     2);
  };
  EXPECT_NEAR(losses.taper,
              testing::referenceTaperLossDb(state.geometry, rootMean), 0.01);
  // At a tabulated angle the amplitude is the root of the mean exactly, up
  // to float rounding.
  EXPECT_NEAR(table.amplitude(static_cast<float>(30 * kDeg)),
              rootMean(30 * kDeg), 1e-6);
}

TEST(FeedTableTest, LevelsAreInterpolatedInDecibelsAboveTheFloor) {
  // 0 dB to 40 degrees, falling 20 dB a degree after 90.
  const std::vector<FeedTableRow> rows = {
      {0, 3, {}}, {40, 3, {}}, {90, -37, {}}, {92, -77, {}}, {180, -77, {}}};
  const FeedTable table = std::get<FeedTable>(FeedTable::make(rows));
  const struct {
    double deg, levelDb;  // NaN: no power
  } cases[] = {
      {0, 0},    {20, 0},     {65, -20},   {-65, -20},  // mirrored
      {90, -40}, {90.9, -58}, {91.1, NAN}, {150, NAN}, {180, NAN}, {200, NAN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deg);
    const float a = table.amplitude(static_cast<float>(c.deg * kDeg));
    if (std::isnan(c.levelDb)) {
      EXPECT_EQ(a, 0.0f);
    } else {
      EXPECT_NEAR(20 * std::log10(a), c.levelDb, 1e-4);
    }
  }
  EXPECT_TRUE(std::isnan(table.amplitude(NAN)));
  EXPECT_TRUE(std::isnan(table.spilloverDb(NAN)));
  // Nothing radiates past 91 degrees, so a rim there catches everything;
  // the whole sphere too.
  EXPECT_NEAR(table.spilloverDb(static_cast<float>(91 * kDeg)), 0, 1e-6);
  EXPECT_EQ(table.spilloverDb(static_cast<float>(std::numbers::pi)), 0.0f);
  EXPECT_EQ(table.spilloverDb(4.0f), 0.0f);
  EXPECT_EQ(table.spilloverDb(0.0f), -INFINITY);
}

TEST(FeedTableTest, RefusesMalformedTables) {
  using Rows = std::vector<FeedTableRow>;
  const struct {
    const char* name;
    Rows rows;
    std::size_t row;
    const char* what;
  } cases[] = {
      {"empty", {}, 0, "a pattern table needs at least two rows"},
      {"one row", {{0, 0, {}}}, 0, "a pattern table needs at least two rows"},
      {"late start",
       {{1, 0, {}}, {180, -20, {}}},
       0,
       "the first angle must be 0 degrees"},
      {"repeated angle",
       {{0, 0, {}}, {10, -1, {}}, {10, -2, {}}, {180, -9, {}}},
       2,
       "the angles must rise strictly"},
      {"falling angle",
       {{0, 0, {}}, {20, -1, {}}, {10, -2, {}}, {180, -9, {}}},
       2,
       "the angles must rise strictly"},
      {"short",
       {{0, 0, {}}, {90, -10, {}}, {179.9, -30, {}}},
       2,
       "the table stops short of 180 degrees above -60 dB: it ends at 179.9 "
       "degrees at -30 dB from the peak; add rows out to 180 degrees, or on "
       "to where the level is 60 dB below the peak"},
      {"past 180",
       {{0, 0, {}}, {90, -10, {}}, {180.5, -30, {}}},
       2,
       "an angle beyond 180 degrees"},
      {"NaN angle",
       {{0, 0, {}}, {NAN, -10, {}}, {180, -30, {}}},
       1,
       "the angle is not a finite number"},
      {"infinite level",
       {{0, 0, {}}, {90, -INFINITY, {}}, {180, -30, {}}},
       1,
       "a level is not between -1000 and 1000 dB"},
      {"NaN second level",
       {{0, 0, 0}, {90, -10, NAN}, {180, -30, -30}},
       1,
       "a level is not between -1000 and 1000 dB"},
      {"huge level",
       {{0, 1e300, {}}, {180, -1e300, {}}},
       0,
       "a level is not between -1000 and 1000 dB"},
      {"planes change",
       {{0, 0, 0}, {90, -10, {}}, {180, -30, -30}},
       1,
       "every row needs as many levels as the first"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto made = FeedPattern::tabulated(c.rows);
    ASSERT_TRUE(std::holds_alternative<FeedTableRefusal>(made));
    EXPECT_EQ(std::get<FeedTableRefusal>(made).row, c.row);
    EXPECT_EQ(std::get<FeedTableRefusal>(made).what, c.what);
  }
  // The smallest table that is accepted: two rows, 0 and 180.
  const Rows two = {{0, 0, {}}, {180, -10, {}}};
  EXPECT_TRUE(std::holds_alternative<FeedPattern>(FeedPattern::tabulated(two)));
}

}  // namespace
}  // namespace ringfocus
