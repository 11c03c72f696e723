#include "design/radiation/envelopes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace ringfocus {
namespace {

struct LimitCase {
  const char* envelope;
  double wavelengthsAcross;
  double thetaDeg;
  double limitDbi;  // NaN: outside the envelope's range
};
const double kNone = std::nan("");
// Limits worked by hand from the envelopes' formulas (log10 1.5 = 0.176091,
// log10 7 = 0.845098, log10 48 = 1.681241, 20^-1.09 = 0.0381836).
const LimitCase kLimitCases[] = {
    {"fcc-25.209-a1", 300, 1.4, kNone},
    {"fcc-25.209-a1", 300, 1.5, 24.5977},  // 29 - 25 log 1.5
    {"fcc-25.209-a1", 300, -7.0, 7.8725},  // both halves
    {"fcc-25.209-a1", 300, 7.01, 8.0},
    {"fcc-25.209-a1", 300, 9.2, 8.0},
    {"fcc-25.209-a1", 300, 10.0, 7.0},
    {"fcc-25.209-a1", 300, 48.0, -10.0310},
    {"fcc-25.209-a1", 300, 48.01, -10.0},
    {"fcc-25.209-a1", 300, 180.0, -10.0},
    {"itu-s465", 100, 0.99, kNone},  // phi_min = max(1, 100 / 100)
    {"itu-s465", 100, 1.0, 32.0},
    {"itu-s465", 100, 47.9, -10.0084},
    {"itu-s465", 100, 48.0, -10.0},
    {"itu-s465", 20, 4.35, kNone},  // phi_min = 114 * 20^-1.09 = 4.3529
    {"itu-s465", 20, 4.4, 15.9137},
    {"itu-s465", 20, -170.0, -10.0},
    {"itu-s580", 200, 0.99, kNone},  // phi_min = max(1, 0.5)
    {"itu-s580", 200, 20.0, -3.5257},
    {"itu-s580", 200, 20.01, -3.5},
    {"itu-s580", 200, 26.3, -3.5},
    {"itu-s580", 200, 27.0, -3.7841},
    {"itu-s580", 200, 48.01, -10.0},
};

TEST(EnvelopesTest, LimitsMatchTheHandTable) {
  for (const LimitCase& c : kLimitCases) {
    SCOPED_TRACE(std::string(c.envelope) + " " + std::to_string(c.thetaDeg));
    const auto envelope = builtInEnvelope(c.envelope, c.wavelengthsAcross);
    ASSERT_TRUE(envelope);
    const std::optional<double> limit = envelopeLimitDbi(*envelope, c.thetaDeg);
    if (std::isnan(c.limitDbi)) {
      EXPECT_FALSE(limit);
    } else {
      ASSERT_TRUE(limit);
      EXPECT_NEAR(*limit, c.limitDbi, 5e-5);
    }
  }
  EXPECT_FALSE(builtInEnvelope("fcc", 300));
}

// A table is linear in log(theta): halfway in log between two rows is
// halfway between their limits.
TEST(EnvelopesTest, TableIsLinearInLogAngle) {
  const auto read = readEnvelopeFile(
      "\xEF\xBB\xBF# angle, limit\r\n2 20\r\n\n20,0 # knee\r\n180;-10\r\n",
      "mine");
  const Envelope& e = std::get<Envelope>(read);
  EXPECT_EQ(e.name, "mine");
  EXPECT_FALSE(envelopeLimitDbi(e, 1.99));
  EXPECT_NEAR(*envelopeLimitDbi(e, 2.0), 20.0, 1e-12);
  EXPECT_NEAR(*envelopeLimitDbi(e, std::sqrt(40.0)), 10.0, 1e-12);
  EXPECT_NEAR(*envelopeLimitDbi(e, 60.0), -5.0, 1e-12);  // log(3)/log(9)
  EXPECT_NEAR(*envelopeLimitDbi(e, -180.0), -10.0, 1e-12);
}

TEST(EnvelopesTest, EnvelopeFileFaultsNameTheirLine) {
  struct FaultCase {
    const char* text;
    long line;
    const char* what;
  };
  const FaultCase cases[] = {
      {"2 20\n5\n", 2, "a row must be an angle (deg) and a limit (dBi)"},
      {"2 20 3\n", 1, "a row must be an angle (deg) and a limit (dBi)"},
      {"2 x\n", 1, "a row must be an angle (deg) and a limit (dBi)"},
      {"0 20\n5 3\n", 1, "the angles must be above 0"},
      {"# c\n5 20\n5 3\n", 3, "the angles must rise strictly"},
      {"5 20\n181 3\n", 2, "an angle beyond 180 degrees"},
      {"5 20\n8 -1001\n", 2, "a limit beyond 1000 dBi"},
      {"5 20\n", 1, "too short: an envelope needs two rows"},
      {"", 0, "too short: an envelope needs two rows"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = readEnvelopeFile(c.text, "e");
    const auto* fault = std::get_if<PatternFileFault>(&read);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->line, c.line);
    EXPECT_EQ(fault->what, c.what);
  }
}

// Peaks by prominence, worked by hand: 5 stands only 0.5 dB above the col
// (4.5) toward the higher 6; 6 is the highest; 3 stands 1 dB above its col
// (2) toward 6, its other side running to the end.
TEST(EnvelopesTest, SidelobePeaksNeedTheirProminence) {
  const std::vector<double> g = {0, 5, 4.5, 6, 2, 3, 1};
  EXPECT_EQ(sidelobePeaks(g), (std::vector<std::size_t>{3, 5}));
  EXPECT_EQ(sidelobePeaks(g, 1.01), (std::vector<std::size_t>{3}));
  EXPECT_TRUE(sidelobePeaks({}).empty());
}

// A synthetic cut over both halves in steps of 0.25 degree: a gain that
// follows the envelope `below` dB under it, with changes made by `shape`.
SphereCut syntheticCut(
    const Envelope& e, double below,
    const std::function<double(double, double)>& shape = nullptr,
    double spillFrom = 999, double spillTo = 999) {
  SphereCut cut;
  cut.phiDeg = 0;
  for (int i = -720; i <= 720; ++i) {
    const double t = 0.25 * i;
    const double a = std::abs(t);
    const auto limit = envelopeLimitDbi(e, t);
    double g = limit ? *limit - below : 40.0 - a;
    if (shape) g = shape(a, g);
    cut.thetaDeg.push_back(t);
    cut.coDbi.push_back(g);
    cut.crossDbi.push_back(-100.0);
    cut.spillover.push_back(a >= spillFrom && a <= spillTo);
  }
  return cut;
}

// Each rule's verdict, and the allowances of 47 CFR 25.209(a)(1): patterns
// that pass only by them, and the same patterns just past them.
TEST(EnvelopesTest, FccVerdictAndItsAllowances) {
  const Envelope e = *builtInEnvelope("fcc-25.209-a1", 300);
  auto bump = [](double from, double to, double over) {
    return [=](double a, double g) {
      return a >= from && a <= to ? g + 5.0 + over : g;
    };
  };
  struct VerdictCase {
    const char* what;
    SphereCut cut;
    bool passes;
    double worst;
  };
  // 30 .. 40 deg on both halves is 20 of the 346 deg from 7 to 180: 5.8 %;
  // 30 .. 50 deg is 11.6 %.
  const VerdictCase cases[] = {
      {"under it everywhere", syntheticCut(e, 5.0), true, -5.0},
      {"2 dB over 5.8 % of the angles", syntheticCut(e, 5.0, bump(30, 40, 2)),
       true, 2.0},
      {"4 dB over 5.8 % of the angles", syntheticCut(e, 5.0, bump(30, 40, 4)),
       false, 4.0},
      {"2 dB over 11.6 % of the angles", syntheticCut(e, 5.0, bump(30, 50, 2)),
       false, 2.0},
      {"5 dB over in the spillover region",
       syntheticCut(e, 5.0, bump(100, 110, 5), 95, 115), true, 5.0},
      {"7 dB over in the spillover region",
       syntheticCut(e, 5.0, bump(100, 110, 7), 95, 115), false, 7.0},
      {"5 dB over outside the spillover region",
       syntheticCut(e, 5.0, bump(100, 110, 5), 120, 130), false, 5.0},
      {"0.5 dB over at 3 deg", syntheticCut(e, 5.0, bump(2.9, 3.1, 0.5)), false,
       0.5},
  };
  for (const VerdictCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Compliance r = assessCompliance(e, c.cut);
    EXPECT_TRUE(r.hasVerdict);
    EXPECT_EQ(r.passes, c.passes);
    EXPECT_NEAR(r.worstExceedanceDb, c.worst, 1e-9);
  }
  const Compliance r = assessCompliance(e, cases[1].cut);
  EXPECT_NEAR(std::abs(r.worstAtDeg), 30.0, 10.0);
  EXPECT_NEAR(r.allowanceFraction, 20.0 / 346.0, 0.5 / 346.0);
  EXPECT_NEAR(r.fractionAbove, 20.0 / 357.0, 0.5 / 357.0);  // 1.5 .. 180
}

// S.580 is met when 90 % of the sidelobe peaks lie under it: a ripple with
// a crest every 2 deg from 10 deg on, its crests 1 dB under the envelope,
// some raised 1 dB over it.
TEST(EnvelopesTest, S580CountsTheSidelobePeaks) {
  const Envelope e = *builtInEnvelope("itu-s580", 200);
  auto ripple = [](double raisedBelow) {
    return [=](double a, double g) {
      if (a < 10.0) return g + 2.0;  // 1 dB under, smooth
      const double wave = std::cos(std::numbers::pi * (a - 10.0));
      const bool raised = a <= raisedBelow && wave > 0.99;
      return g + wave + (raised ? 2.0 : 0.0);
    };
  };
  // The crest at 10 deg stands under the smooth gain inside it, so the
  // peaks lie at 12, 14, .. 180 deg: 85 a half; raised up to 24 deg: 7
  // (8.2 %), up to 28 deg: 9 (10.6 %).
  for (auto [raised, passes] :
       {std::pair{0.0, true}, std::pair{24.5, true}, std::pair{28.5, false}}) {
    SCOPED_TRACE(raised);
    const Compliance r =
        assessCompliance(e, syntheticCut(e, 2.0, ripple(raised)));
    EXPECT_EQ(r.peaks, 170);
    EXPECT_EQ(r.passes, passes);
    EXPECT_TRUE(r.hasVerdict);
  }
  // Below 50 wavelengths across it does not apply, and gives no verdict.
  const Envelope small = *builtInEnvelope("itu-s580", 40);
  const Compliance r = assessCompliance(small, syntheticCut(small, 2.0));
  EXPECT_FALSE(r.applies);
  EXPECT_FALSE(r.hasVerdict);
}

// S.465 gives the figures and no verdict; a user's table is met when
// nothing lies above it.
TEST(EnvelopesTest, ReferencePatternAndTableRules) {
  const Envelope s465 = *builtInEnvelope("itu-s465", 100);  // from 1 deg
  const Compliance r =
      assessCompliance(s465, syntheticCut(s465, 5.0, [](double a, double g) {
                         return a >= 90.0 ? -9.0 : g;
                       }));
  EXPECT_FALSE(r.hasVerdict);
  EXPECT_NEAR(r.worstExceedanceDb, 1.0, 1e-9);
  EXPECT_NEAR(r.fractionAbove, 90.0 / 179.0, 0.5 / 179.0);
  const Envelope table =
      std::get<Envelope>(readEnvelopeFile("5 0\n180 -20\n", "t"));
  EXPECT_TRUE(assessCompliance(table, syntheticCut(table, 0.0)).passes);
  const Compliance over =
      assessCompliance(table, syntheticCut(table, 0.0, [](double a, double g) {
                         return a == 100.0 ? g + 0.1 : g;
                       }));
  EXPECT_FALSE(over.passes);
  EXPECT_NEAR(over.worstExceedanceDb, 0.1, 1e-9);
  EXPECT_NEAR(std::abs(over.worstAtDeg), 100.0, 1e-9);
}

// Over several planes the worst is a failed verdict, however small its
// exceedance, before a passed one with a larger; among equals, the largest
// exceedance.
TEST(EnvelopesTest, WorstPlanePutsAFailureFirst) {
  auto figures = [](double plane, bool verdict, bool passes, double worst) {
    Compliance c{};
    c.planeDeg = plane;
    c.hasVerdict = verdict;
    c.passes = passes;
    c.worstExceedanceDb = worst;
    return c;
  };
  EXPECT_EQ(worstCompliance({figures(0, true, true, 2.5),
                             figures(90, true, false, 0.5),
                             figures(45, true, true, 2.9)})
                .planeDeg,
            90);
  EXPECT_EQ(worstCompliance({figures(0, false, false, -1),
                             figures(90, false, false, 3),
                             figures(45, false, false, 2)})
                .planeDeg,
            90);
}

}  // namespace
}  // namespace ringfocus
