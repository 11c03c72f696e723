// The feed evaluation and the loss sweep in whole sessions on the typical
// design (F = 8, D = 20, Ds = 3, f/D 0.6), checked in the report and on the
// console as the engineer reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "answer_fragments.h"
#include "design/aperture/aperture_table.h"
#include "session.h"

namespace ringfocus::testing {
namespace {

// Report name, design, machining table and the four exports declined.
const std::string kDesign =
    fragments::kTypicalDesign + fragments::kDeclineOutputs;
// Sweep declined, subreflector diameter 0, focal length 0.
constexpr char kEnd[] = "n\n0\n0\n";

// One feed evaluation with both pattern questions declined.
std::string feed(const char* beamwidthAndLevel) {
  // The two refusals answer the U-space question and the pattern question. The dialog then offers
  // another feed, so calls can be joined, and the caller adds one more n to leave the loop.
  return std::string("y\n") + beamwidthAndLevel + "\nn\nn\n";
}

SessionResult run(const std::string& answers) {
  SessionResult result = runSession(answers);
  // An EXPECT is used because the ASSERT macros return without a value and do not compile in a
  // function that returns one. A failed run is therefore reported here, and the test goes on with
  // its result.
  EXPECT_EQ(result.exitStatus, 0) << result.errors;
  return result;
}

// The same answers typed at a terminal, where a refused one is asked again.
SessionResult typed(const std::string& answers) {
  // A terminal session does not show the answers on the console. Texts expected from it have the
  // next output directly behind the question.
  SessionResult result = runTerminalSession(answers);
  EXPECT_EQ(result.exitStatus, 0) << result.errors;
  return result;
}

std::vector<std::string> reportOf(const SessionResult& r) {
  // Report lines keep the blank in their first column, so the texts searched for in the report
  // start with a blank and those for the console do not.
  return fileLines(r.files.content("r.txt"));
}

TEST(FeedSessionTest, SubtendedAngleComesBeforeTheFeedPrompt) {
  SessionResult r = run(kDesign + feed("60 10") + "n\n" + kEnd);
  EXPECT_NE(r.console.find("Aperture distribution with feed? y\n"
                           "Subreflector subtended angle:   90.479\n"
                           "Enter beamwidth, level (dB) 60 10\n"
                           "Spillover Loss dB =   -0.018\n"
                           "Amplitude Taper   =   -1.633\n"
                           "U-space pattern? "),
            std::string::npos)
      << r.console;
  // The feed line is for the report alone; on the console the answer already shows both values.
  EXPECT_EQ(r.console.find(" Feed Beamwidth"), std::string::npos);
}

struct FeedCase {
  const char* answer;
  float spillover, taper;
};

TEST(FeedSessionTest, LossesOfSeveralFeeds) {
  // A level of 0 means no fall towards the edge, so the beamwidth has no effect and 60 and 200
  // give equal losses. The spillover can be checked by hand: the half-angle is 45.24 degrees, the
  // cone takes (1 - cos 45.24) / 2 = 0.148 of the sphere, and that is -8.299 dB.
  const FeedCase cases[] = {{"60 10", -0.018f, -1.633f},
                            {"90 10", -0.377f, -0.475f},
                            {"60 0", -8.299f, -0.143f},
                            {"200 0", -8.299f, -0.143f}};  // level 0: uniform
  std::string answers = kDesign;
  // All the feeds run in one session, so a value left over from one evaluation would show up in
  // the losses of the next.
  for (const FeedCase& c : cases) answers += feed(c.answer);
  SessionResult r = run(answers + "n\n" + kEnd);
  const auto report = reportOf(r);
  const auto spill = valuesAfter(report, " Spillover Loss dB = ");
  const auto taper = valuesAfter(report, " Amplitude Taper   = ");
  // The sizes are asserted first, because the loop below indexes both lists by case.
  ASSERT_EQ(spill.size(), std::size(cases));
  ASSERT_EQ(taper.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].answer);
    // Half a unit of the third decimal, the last one printed.
    EXPECT_NEAR(spill[i], cases[i].spillover, 5e-4f);
    EXPECT_NEAR(taper[i], cases[i].taper, 5e-4f);
  }
  EXPECT_EQ(valuesAfter(consoleLines(r.console), "Spillover Loss dB = "),
            spill);
}

// One evaluation adds three report lines; the console shows only the two
// loss lines. The amplitude peaks at exactly 1 and is dark in the shadow.
TEST(FeedSessionTest, ReportLinesAndAmplitudeOfOneEvaluation) {
  SessionResult r = run(kDesign + feed("60 10") + "n\n" + kEnd);
  const auto report = reportOf(r);
  auto heading = std::find(report.begin(), report.end(),
                           " Aperture distribution calculations");
  ASSERT_NE(heading, report.end());
  // The heading and the three lines of the evaluation must be the end of the report, so the
  // declined patterns and sweep may add nothing.
  ASSERT_EQ(report.end() - heading, 4);
  EXPECT_EQ(heading[1], " Feed Beamwidth:    60.00 Level (dB):    10.00");
  EXPECT_EQ(heading[2], " Spillover Loss dB =   -0.018");
  EXPECT_EQ(heading[3], " Amplitude Taper   =   -1.633");

  const DialogMemory& memory = r.memory;
  const ApertureIllumination& state = memory.illumination;
  // The exponent follows from the answer: cos(60/4 degrees) raised to it must be 10 dB down. 10 /
  // (-20 log10 cos 15) = 33.21.
  EXPECT_NEAR(state.feedExponent, 33.21f, 0.005f);
  EXPECT_EQ(*std::max_element(state.apertureAmplitude.begin(),
                              state.apertureAmplitude.end()),
            1.0f);
  for (int i = 0; i < kApertureSamples; ++i) {
    // The shadow reaches out to half the subreflector diameter, 3 / 2 = 1.5.
    if (memory.mapping.apertureRadius[i] < 1.5f) {
      EXPECT_EQ(state.apertureAmplitude[i], 0.0f)
          << memory.mapping.apertureRadius[i];
    }
  }
  EXPECT_EQ(memory.patterns.uPeak, -5000.0f);
}

TEST(FeedSessionTest, DecliningTheFeedLeadsToTheSweepWithoutPatterns) {
  SessionResult r = run(std::string(kDesign) + "n\n" + kEnd);
  EXPECT_NE(r.console.find("Aperture distribution with feed? n\n"
                           "Illumination losses as function of feed "
                           "beamwidth? n\n"
                           "Enter subreflector diameter (.LE. 0 new f/D) 0\n"),
            std::string::npos);
  // The pattern questions belong to an evaluation, so without one they must not be asked.
  EXPECT_EQ(r.console.find("U-space"), std::string::npos);
  EXPECT_EQ(r.console.find("Find pattern"), std::string::npos);
}

TEST(SweepSessionTest, BeamwidthSweepAtLevel10) {
  // The answers are: no feed, sweep, vary the beamwidth, level 10, the range, and two zeros to
  // end. From 60 to 90 in steps of 10 there are four rows.
  SessionResult r = run(std::string(kDesign) + "n\ny\n1\n10\n60 90 10\n0\n0\n");
  const auto report = reportOf(r);
  EXPECT_NE(
      std::find(report.begin(), report.end(), " Beamwidth level dB =    10.00"),
      report.end());
  const auto rows =
      rowsAfter(report, " Beamwidth  Spillover  Taper Loss   Total");
  ASSERT_EQ(rows.size(), 4u);
  // The first and last rows repeat the single evaluations of 60 10 and 90 10, so the sweep and the
  // evaluation must agree.
  const float spill[] = {-0.018f, -0.076f, -0.196f, -0.377f};
  const float taper[] = {-1.633f, -1.035f, -0.683f, -0.475f};
  for (std::size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE(rows[k]);
    const auto v = columns(rows[k]);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0], 60.0f + 10.0f * k);
    EXPECT_NEAR(v[1], spill[k], 5e-4f);
    EXPECT_NEAR(v[2], taper[k], 5e-4f);
    // The three numbers are rounded separately, so the printed total can differ from the printed
    // sum by one unit of the third decimal. The 1e-6 allows for float arithmetic.
    EXPECT_NEAR(v[3], v[1] + v[2], 1.0e-3f + 1e-6f);
  }
  EXPECT_NEAR(columns(rows[3])[3], -0.852f, 5e-4f);  // the least total loss
  // The same heading and rows on the console, after the range.
  EXPECT_NE(r.console.find("Enter feed beamwidth  start, stop, step 60 90 10\n"
                           "\n"
                           "Beamwidth level dB =    10.00\n"
                           "Beamwidth  Spillover  Taper Loss   Total\n"
                           "  60.00     -0.018      -1.633    -1.651\n"),
            std::string::npos)
      << r.console;
  // After the last row the dialog goes straight back to the subreflector diameter and does not
  // offer another sweep.
  EXPECT_NE(r.console.find("  90.00     -0.377      -0.475    -0.852\n"
                           "Enter subreflector diameter"),
            std::string::npos);
}

TEST(SweepSessionTest, LevelSweepAtBeamwidth60) {
  // Mode 2 turns the roles round: the beamwidth is fixed at 60 and the level runs from 0 to 20 in
  // steps of 5, which gives five rows.
  SessionResult r = run(std::string(kDesign) + "n\ny\n2\n60\n0 20 5\n0\n0\n");
  const auto report = reportOf(r);
  EXPECT_NE(std::find(report.begin(), report.end(), " Beamwidth =    60.00"),
            report.end());
  const auto rows =
      rowsAfter(report, " Edge Taper Spillover  Taper Loss   Total");
  ASSERT_EQ(rows.size(), 5u);
  const auto first = columns(rows[0]);
  const auto level10 = columns(rows[2]);
  const auto last = columns(rows[4]);
  EXPECT_EQ(first[0], 0.0f);
  // Level 0 is the uniform feed again, with the same losses as the evaluation of 60 0.
  EXPECT_NEAR(first[1], -8.299f, 5e-4f);
  EXPECT_NEAR(first[2], -0.143f, 5e-4f);
  EXPECT_EQ(level10[0], 10.0f);  // repeats the evaluation of 60, 10
  EXPECT_NEAR(level10[1], -0.018f, 5e-4f);
  EXPECT_NEAR(level10[2], -1.633f, 5e-4f);
  EXPECT_EQ(last[0], 20.0f);
  EXPECT_LT(std::fabs(last[1]), 0.001f);
  EXPECT_NEAR(last[2], -3.633f, 5e-4f);
  // Losses are negative decibels. A higher level takes power away from the edge, so the spillover
  // rises towards 0 while the taper loss moves further below it.
  for (std::size_t k = 1; k < rows.size(); ++k) {
    EXPECT_GT(columns(rows[k])[1], columns(rows[k - 1])[1]);  // shrinks
    EXPECT_LT(columns(rows[k])[2], columns(rows[k - 1])[2]);  // grows
  }
  EXPECT_EQ(r.console.find("Enter beamwdth level dB"), std::string::npos);
  EXPECT_NE(r.console.find("Enter beamwidth 60\n"
                           "Enter beamwidth level dB  start, stop, step "
                           "0 20 5\n"),
            std::string::npos);
}

struct RangeCase {
  const char* range;
  std::vector<float> firstColumn;
};

TEST(SweepSessionTest, RowCounts) {
  // The counts fit (stop - start) / step rounded to the nearest whole number, plus one. For 10 20
  // 3 that is 3.33, so 3 + 1 = 4 rows up to 19. For 10 20 6 it is 1.67, so 2 + 1 = 3 rows, and the
  // last one is 22. A negative step counts downwards in the same way.
  const RangeCase cases[] = {
      {"10 20 1", {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
      {"10 20 3", {10, 13, 16, 19}},
      {"10 20 6", {10, 16, 22}},  // the last beyond the stop
      {"20 10 1", {}},
      {"20 10 -5", {20, 15, 10}},
      {"10 20 0", {}},  // no defined count: heading only
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.range);
    SessionResult r =
        run(std::string(kDesign) + "n\ny\n1\n10\n" + c.range + "\n0\n0\n");
    const auto rows =
        rowsAfter(reportOf(r), " Beamwidth  Spillover  Taper Loss   Total");
    std::vector<float> first;
    for (const std::string& row : rows) first.push_back(columns(row)[0]);
    EXPECT_EQ(first, c.firstColumn);
  }
}

// The largest amplitude is 1 after every row, as after an evaluation.
TEST(SweepSessionTest, EveryRowNormalisesTheAmplitude) {
  SessionResult r = run(std::string(kDesign) + "n\ny\n2\n75\n3 9 3\n0\n0\n");
  // The memory holds the state after the last row, level 9, so this is the row whose amplitudes
  // are seen.
  const ApertureIllumination& state = r.memory.illumination;
  EXPECT_EQ(*std::max_element(state.apertureAmplitude.begin(),
                              state.apertureAmplitude.end()),
            1.0f);
  EXPECT_EQ(state.apertureAmplitude[0], 0.0f);
  // The exponent of the last row: beamwidth 75 at level 9.
  EXPECT_NEAR(state.feedExponent, 19.00f, 0.005f);
}

TEST(SweepSessionTest, ModeOtherThanOneOrTwoIsAskedAgainAtATerminal) {
  // Both 3 and 0 are refused before the 2 is taken. The range 10 10 1 starts at its stop and still
  // gives one row.
  SessionResult r =
      typed(std::string(kDesign) + "n\ny\n3\n0\n2\n60\n10 10 1\n0\n0\n");
  EXPECT_NE(r.console.find("Vary: 1 beamwidth, 2 beamwidth level Enter 1 or 2\n"
                           "Vary: 1 beamwidth, 2 beamwidth level Enter 1 or 2\n"
                           "Vary: 1 beamwidth, 2 beamwidth level "
                           "Enter beamwidth "),
            std::string::npos)
      << r.console;
  EXPECT_EQ(rowsAfter(reportOf(r), " Edge Taper Spillover  Taper Loss   Total")
                .size(),
            1u);
}

TEST(SweepSessionTest, RangeOfMoreThanAMillionRowsIsAskedAgainAtATerminal) {
  // The second range is just over the limit, as 0 to 1000000 in steps of 1 is 1000001 rows. The
  // third gives the two rows counted at the end.
  SessionResult r =
      typed(std::string(kDesign) +
            "n\ny\n1\n10\n0 2e6 1\n0 1000000 1\n60 70 10\n0\n0\n");
  // The last question is followed by a line end because the table starts with an empty line and
  // the typed range is not shown.
  EXPECT_NE(r.console.find("Enter feed beamwidth  start, stop, step "
                           "At most 1000000 rows\n"
                           "Enter feed beamwidth  start, stop, step "
                           "At most 1000000 rows\n"
                           "Enter feed beamwidth  start, stop, step \n"),
            std::string::npos)
      << r.console.substr(0, 3000);
  EXPECT_EQ(rowsAfter(reportOf(r), " Beamwidth  Spillover  Taper Loss   Total")
                .size(),
            2u);
}

}  // namespace
}  // namespace ringfocus::testing
