#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "design/feed/feed_model.h"
#include "design/feed/pattern_file.h"
#include "design/ruze_loss.h"
#include "study/design_evaluation.h"

namespace ringfocus::study {
namespace {

constexpr double kPiD = 3.14159265358979323846;

// F 8, D 20, Ds 3 at f/D 0.6 (a 90.48 degree subtended angle), 10 GHz, in m.
StudyFile typicalStudy(const FeedPattern& feed) {
  StudyFile s;
  s.path = "typical.toml";
  s.diameter = 20;
  s.frequencyGHz = 10;
  s.axes[0].from = s.axes[0].to = 8;
  s.axes[1].from = s.axes[1].to = 3;
  s.axes[2].from = s.axes[2].to = 0.6f;
  s.feed = feed;
  return s;
}

DesignResult evaluateTypical(const FeedPattern& feed, float fd = 0.6f) {
  const StudyFile study = typicalStudy(feed);
  const DesignEvaluator evaluator(study);
  SolvedGeometry state;
  return evaluator.evaluate({8, 3, fd}, state);
}

FeedPattern beamwidthFeed(float beamwidth, float level) {
  return FeedPattern::cosHalfAngle(beamwidth, level);
}

TEST(RuzeLossTest, MatchesPublishedEfficiencies) {
  // sigma = 0.3 mm: exp(-(4 pi sigma / lambda)^2) at 10, 30 and 100 GHz,
  // as published with lambda = 300 mm / f(GHz). (With the program's speed of
  // light, 30 GHz gives 0.8673, which rounds to 0.867.)
  struct Case {
    float ghz;
    double efficiency;
  };
  for (const Case c : {Case{10, 0.984}, Case{30, 0.868}, Case{100, 0.206}}) {
    SCOPED_TRACE(c.ghz);
    const float lambda = 300.0f / c.ghz;  // in mm
    const double efficiency = std::pow(10.0, ruzeLossDb(0.3f, lambda) / 10);
    EXPECT_NEAR(efficiency, c.efficiency, 0.0005);  // three printed digits
  }
}

TEST(StudyFeedTest, EdgeTaperIsTheDialogsFeedAtTheSubtendedAngle) {
  for (float fd : {0.35f, 0.6f, 1.1f}) {
    SCOPED_TRACE(fd);
    const FeedPattern taper = FeedPattern::edgeTaper(-12);
    const DesignResult t = evaluateTypical(taper, fd);
    const DesignResult b =
        evaluateTypical(beamwidthFeed(t.subtendedAngleDeg, -12), fd);
    EXPECT_EQ(t.spilloverDb, b.spilloverDb);
    EXPECT_EQ(t.taperDb, b.taperDb);
    // The feed is 12 dB down at its half beamwidth, the rim half-angle.
    EXPECT_NEAR(t.edgeTaperDb, -12.0, 1e-3);
  }
}

// The fraction of cos^2q(theta) sin(theta) power inside thetaE, by Simpson's
// rule in double precision over 20000 panels.
double insideFraction(double q, double thetaE) {
  auto power = [q](double t) {
    return std::pow(std::cos(t), 2 * q) * std::sin(t);
  };
  auto simpson = [&](double b) {
    const int n = 20000;
    const double h = b / n;
    double sum = power(0) + power(b);
    for (int k = 1; k < n; ++k) sum += (k % 2 ? 4 : 2) * power(k * h);
    return sum * h / 3;
  };
  return simpson(std::min(thetaE, kPiD / 2)) / simpson(kPiD / 2);
}

TEST(StudyFeedTest, CosQSpilloverMatchesANumericalIntegral) {
  for (float q : {1.0f, 4.0f, 8.5f, 20.0f}) {
    for (float fd : {0.3f, 0.6f, 1.0f}) {
      SCOPED_TRACE(testing::Message() << "q " << q << " f/D " << fd);
      const FeedPattern f = FeedPattern::cosTheta(q);
      const DesignResult r = evaluateTypical(f, fd);
      const double thetaE = r.subtendedAngleDeg / 2 * kPiD / 180;
      EXPECT_NEAR(r.spilloverDb, 10 * std::log10(insideFraction(q, thetaE)),
                  2e-4);  // single-precision angle and logarithm
      EXPECT_NEAR(r.edgeTaperDb, 20 * q * std::log10(std::cos(thetaE)), 1e-3);
    }
  }
}

TEST(StudyFeedTest, APatternSampledFromACosNFeedHasItsLosses) {
  // The dialog's 60 degree, 10 dB feed tabulated every degree to 180.
  const float n = cosHalfAngleExponent(60, 10);
  std::string text = "# angle, E, H\n";
  for (int deg = 0; deg <= 180; ++deg) {
    const double level = 20 * n * std::log10(std::cos(deg * kPiD / 360));
    if (level < -80) break;  // the rest counts as zero
    text += std::to_string(deg) + ", " + std::to_string(level) + ", " +
            std::to_string(level) + "\n";
  }
  const auto read = readPatternFile(text);
  ASSERT_TRUE(std::holds_alternative<FeedPattern>(read));
  const FeedPattern& tabulated = std::get<FeedPattern>(read);
  for (float fd : {0.4f, 0.6f, 0.9f}) {
    SCOPED_TRACE(fd);
    const DesignResult t = evaluateTypical(tabulated, fd);
    const DesignResult c = evaluateTypical(beamwidthFeed(60, 10), fd);
    EXPECT_NEAR(t.spilloverDb, c.spilloverDb, 0.01);
    EXPECT_NEAR(t.taperDb, c.taperDb, 0.01);
    EXPECT_NEAR(t.edgeTaperDb, c.edgeTaperDb, 0.01);
  }
}

}  // namespace
}  // namespace ringfocus::study
