#include "design/feed/feed_pattern.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "design/aperture/aperture_mapping.h"
#include "design/aperture/aperture_table.h"
#include "design/aperture/illumination.h"
#include "design/aperture/taper_loss.h"
#include "design/geometry/design_solution.h"
#include "design/units.h"
#include "reference_taper.h"
#include "solved_and_mapped.h"

namespace ringfocus {
namespace {

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

struct Inputs {
  float F, D, Ds, answer;
};

// The typical design, the wide feed's (a 142 degree subtended angle), one
// whose extrapolated shadow angle wraps round, one given by its angle.
constexpr Inputs kDesigns[] = {{8, 20, 3, 0.6f},
                               {6, 16, 4, 0.35f},
                               {1.86f, 10, 4.47f, 0.669f},
                               {10, 40, 4, -60.0f}};

testing::SolvedAndMapped mapped(const Inputs& in) {
  return testing::solvedAndMapped({in.F, in.D, in.Ds, in.answer});
}

// The cos^n(theta/2) illumination and spillover as the program computed
// them from the bare exponent, kept verbatim: the pattern must give the
// same bits.
void frozenIlluminate(const ApertureMapping& mapping, float exponent,
                      ApertureTable& amplitude) {
  float amax = 0.0f;
  for (int i = 0; i < kApertureSamples; ++i) {
    const float g = mapping.spreadFactor[i];
    const float a =
        g == 0.0f ? 0.0f
                  : std::pow(std::cos(mapping.apertureFeedAngle[i] / 2.0f),
                             exponent) *
                        g;
    amplitude[i] = a;
    if (a > amax) amax = a;
  }
  for (float& a : amplitude) a = a / amax;
}

float frozenSpillover(float n, float thetaE) {
  const float inside =
      1.0f - std::pow(std::cos(thetaE / 2.0f), (n + 1.0f) * 2.0f);
  return 10.0f * std::log10(inside);
}

TEST(CosHalfAngleFeedTest, BitIdenticalToTheExponentKernel) {
  // Beamwidth and level as typed: ordinary feeds, a negative level, a
  // uniform feed (level 0, and a beamwidth whose quarter has a negative
  // cosine), and a pencil beam that underflows over most of the aperture.
  const std::pair<float, float> feeds[] = {
      {60, 10}, {90, 10}, {140, 12}, {138.8f, 10.2f}, {30, 20},     {60, -10},
      {60, 0},  {359, 3}, {400, 10}, {1, 40},         {16.6f, 4.4f}};
  for (const Inputs& design : kDesigns) {
    const testing::SolvedAndMapped state = mapped(design);
    for (const auto& [bw, level] : feeds) {
      SCOPED_TRACE(::testing::Message()
                   << design.Ds << ": " << bw << " at " << level);
      const FeedPattern feed = FeedPattern::cosHalfAngle(bw, level);
      const float n = cosHalfAngleExponent(bw, level);
      ASSERT_NE(feed.cosHalfAngle(), nullptr);
      EXPECT_EQ(bits(feed.cosHalfAngle()->exponent), bits(n));
      EXPECT_EQ(feed.cosHalfAngle()->beamwidth, bw);
      EXPECT_EQ(feed.cosHalfAngle()->level, level);

      ApertureTable expected{}, amplitude{};
      frozenIlluminate(state.mapping, n, expected);
      const FeedLosses losses = feedLosses(state.mapping, feed, amplitude);
      for (int i = 0; i < kApertureSamples; ++i) {
        ASSERT_EQ(bits(amplitude[i]), bits(expected[i])) << i;
      }
      EXPECT_EQ(bits(losses.spillover),
                bits(frozenSpillover(n, state.geometry.feedHalfAngle)));
      EXPECT_EQ(bits(losses.taper),
                bits(taperLossDb(state.mapping.apertureRadius, expected,
                                 kApertureSamples)));
    }
  }
}

// Chosen by its taper at each design's rim, the feed is the dialog's with
// the subtended angle it prints as beamwidth and the taper as level.
TEST(EdgeTaperFeedTest, IsTheDialogsFeedAtTheSubtendedAngle) {
  for (const Inputs& design : kDesigns) {
    const float thetaE = mapped(design).geometry.feedHalfAngle;
    for (float taper : {-12.0f, 10.0f, -3.5f, -25.0f}) {
      SCOPED_TRACE(::testing::Message() << design.Ds << ": " << taper);
      const ApertureMapping mapping = mapped(design).mapping;
      const float beamwidth = 2.0f * thetaE / kDegree;
      const ApertureIllumination dialog =
          illuminationOf(mapping, FeedPattern::cosHalfAngle(beamwidth, taper));
      const FeedPattern feed = FeedPattern::edgeTaper(taper, thetaE);
      const ApertureIllumination edge = illuminationOf(mapping, feed);
      EXPECT_EQ(bits(edge.feedExponent), bits(dialog.feedExponent));
      EXPECT_EQ(bits(edge.spilloverLossDb), bits(dialog.spilloverLossDb));
      EXPECT_EQ(bits(edge.taperLossDb), bits(dialog.taperLossDb));
      EXPECT_EQ(edge.apertureAmplitude, dialog.apertureAmplitude);
      ASSERT_NE(feed.cosHalfAngle(), nullptr);
      EXPECT_EQ(bits(feed.cosHalfAngle()->beamwidth), bits(beamwidth));
      EXPECT_EQ(feed.cosHalfAngle()->level, taper);
      // Its own level at the rim is the taper: the quarter beamwidth is the
      // half rim angle up to the float rounding of the degree conversion.
      EXPECT_NEAR(20 * std::log10(feed.amplitude(thetaE)), -std::fabs(taper),
                  0.001);
    }
  }
}

constexpr double kHalfPi = std::numbers::pi / 2;

// Simpson's rule in double of cos^2q(theta) sin(theta) from 0 to `to`.
double cosThetaPower(double q, double to) {
  const int steps = 20000;
  const double h = to / steps;
  double sum = 0;
  for (int i = 0; i <= steps; ++i) {
    const double t = i * h;
    const double f = std::pow(std::cos(t), 2 * q) * std::sin(t);
    sum += f * (i == 0 || i == steps ? 1 : (i % 2 ? 4 : 2));
  }
  return sum * h / 3;
}

TEST(CosThetaFeedTest, LossesAgreeWithNumericalIntegration) {
  // The taper on the 201-radius aperture grid within a unit of its printed
  // digit while the taper is mild; the grid's error grows as the taper
  // steepens, and a cos^n(theta/2) feed of the same shape (n = 4q) differs
  // from its reference by as much.
  const struct {
    const Inputs& design;
    float q;
    double taperTolerance;  // dB
  } cases[] = {
      {kDesigns[0], 1, 0.001},    {kDesigns[0], 4, 0.001},
      {kDesigns[0], 8.5f, 0.001}, {kDesigns[0], 20, 0.002},
      {kDesigns[1], 1, 0.001},    {kDesigns[1], 4, 0.002},
      {kDesigns[1], 8.5f, 0.003}, {kDesigns[1], 20, 0.005},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.design.Ds << ": q " << c.q);
    const testing::SolvedAndMapped state = mapped(c.design);
    const FeedPattern feed = FeedPattern::cosTheta(c.q);
    ApertureTable amplitude{};
    const FeedLosses losses = feedLosses(state.mapping, feed, amplitude);
    const double thetaE = state.geometry.feedHalfAngle;
    const double spillover = 10 * std::log10(cosThetaPower(c.q, thetaE) /
                                             cosThetaPower(c.q, kHalfPi));
    // Float closed form against a double integral: 1e-4 dB is a tenth of
    // the last printed digit.
    EXPECT_NEAR(losses.spillover, spillover, 1e-4);
    const double q = c.q;
    const auto cosQ = [q](double t) { return std::pow(std::cos(t), q); };
    EXPECT_NEAR(losses.taper,
                testing::referenceTaperLossDb(state.geometry, cosQ),
                c.taperTolerance);
    EXPECT_EQ(feed.cosHalfAngle(), nullptr);
  }
  // Nothing radiates beyond 90 degrees, so a rim there catches it all.
  const FeedPattern feed = FeedPattern::cosTheta(8.5f);
  EXPECT_EQ(feed.amplitude(1.0f), std::pow(std::cos(1.0f), 8.5f));
  EXPECT_EQ(feed.amplitude(1.6f), 0.0f);
  EXPECT_EQ(feed.amplitude(3.0f), 0.0f);
  EXPECT_EQ(feed.spilloverDb(100 * kDegree), 0.0f);
  EXPECT_EQ(feed.spilloverDb(kPi / 2), 0.0f);
}

TEST(FeedPatternTest, DescriptionNamesTheFormAndItsParameters) {
  const float thetaE = 45 * kDegree;
  const FeedTableRow rows[] = {{0, 0, -1}, {90, -10, -12}, {180, -30, -40}};
  const auto table = FeedPattern::tabulated(rows);
  ASSERT_TRUE(std::holds_alternative<FeedPattern>(table));
  const struct {
    FeedPattern feed;
    const char* form;
    const char* description;
  } cases[] = {
      {FeedPattern::cosHalfAngle(60, 10), "cos^n(\u03b8/2)",
       "cos^n(\u03b8/2), n = 33.21"},
      {FeedPattern::edgeTaper(12, thetaE), "cos^n(\u03b8/2)",
       "cos^n(\u03b8/2), n = 17.45, -12.00 dB at the rim"},
      {FeedPattern::cosTheta(8.5f), "cos^q(\u03b8)", "cos^q(\u03b8), q = 8.50"},
      {std::get<FeedPattern>(table), "tabulated",
       "tabulated, 3 angles, two planes"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(c.feed.formName(), c.form);
    EXPECT_EQ(c.feed.description(), c.description);
  }
}

// Work that needs the E- and H-planes apart reads each column of a
// two-plane table, interpolated linearly in dB; every other form has the
// same amplitude in both planes.
TEST(FeedPatternTest, PlaneAmplitudeKeepsATablesColumnsApart) {
  const FeedTableRow two[] = {{0, 0, 0}, {60, -6, -12}, {180, -40, -40}};
  const FeedTableRow one[] = {{0, 0, {}}, {60, -6, {}}, {180, -40, {}}};
  const FeedPattern table = std::get<FeedPattern>(FeedPattern::tabulated(two));
  const struct {
    float thetaDeg;
    double eDb, hDb;
  } rows[] = {{0, 0, 0}, {30, -3, -6}, {60, -6, -12}, {120, -23, -26}};
  for (const auto& r : rows) {
    const float theta = r.thetaDeg * kDegree;
    EXPECT_NEAR(table.planeAmplitude(0, theta), std::pow(10.0, r.eDb / 20),
                1e-6)
        << r.thetaDeg;
    EXPECT_NEAR(table.planeAmplitude(1, theta), std::pow(10.0, r.hDb / 20),
                1e-6)
        << r.thetaDeg;
  }
  const FeedPattern same[] = {
      std::get<FeedPattern>(FeedPattern::tabulated(one)),
      FeedPattern::cosTheta(2), FeedPattern::cosHalfAngle(60, 10),
      FeedPattern::edgeTaper(12, 50 * kDegree)};
  for (const FeedPattern& feed : same) {
    for (float deg : {0.0f, 25.0f, 70.0f}) {
      const float theta = deg * kDegree;
      EXPECT_EQ(feed.planeAmplitude(0, theta), feed.amplitude(theta));
      EXPECT_EQ(feed.planeAmplitude(1, theta), feed.amplitude(theta));
    }
  }
  EXPECT_NEAR(FeedPattern::cosTheta(2).planeAmplitude(1, 30 * kDegree), 0.75,
              1e-6);
}

}  // namespace
}  // namespace ringfocus
