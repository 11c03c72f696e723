/*
 * Checks the design solution at two levels against one table of expected dimensions. The direct
 * tests fill a DesignState through designState, call solveGeometry and compare fields; the session
 * tests feed typed answers to the whole dialog and read the same dimensions back from the report
 * file and the console text. A Dimension ties the two together, since it holds both the printed
 * label and the way to read the value from the state. Failed searches, NaN input and a zero answer
 * have tests of their own.
 */
#include "geometry/design_solution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "session.h"

namespace ringfocus {
namespace {

// A reported dimension: its label in the block and where the state keeps it.
struct Dimension {
  // Without the leading blank of the layout, because the session fixture compares lines with that
  // blank removed.
  const char* label;
  // Gives the value in the printed unit, so angles are converted from radians to degrees.
  float (*value)(const DesignState&);
};

const Dimension kAxisOffset{"Axis offset d:",
                            [](const DesignState& s) { return s.axisOffset; }};
const Dimension kEffectiveFD{
    "Effective f/D:", [](const DesignState& s) { return s.effectiveFD; }};
const Dimension kVertexToFeed{"Main Vertex to feed:", [](const DesignState& s) {
                                return s.mainVertexToFeed;
                              }};
const Dimension kFeedToSub{"Feed to subreflect.:", [](const DesignState& s) {
                             return s.feedToSubVertex;
                           }};
const Dimension kMainDepth{"Main reflector depth:",
                           [](const DesignState& s) { return s.mainDepth; }};
const Dimension kTop{"Vertex to subr. Top:",
                     [](const DesignState& s) { return s.subTopHeight; }};
const Dimension kTilt{
    "Axis tilt:", [](const DesignState& s) { return s.axisTilt / kDegree; }};
const Dimension k2c{"Ellipse 2*C:",
                    [](const DesignState& s) { return s.ellipse2c; }};
const Dimension kEccentricity{
    "Eccentricity:", [](const DesignState& s) { return s.eccentricity; }};
// Kept apart from the block's dimensions because its line belongs to the header. It reads the ray
// trace's half-angle, which applyFeedAnswer sets, and not the feedHalfAngle that computeDimensions
// derives.
const Dimension kAngle{"Feed subtended angle:", [](const DesignState& s) {
                         return s.rayParams.at(RayTraceParams::kFeedHalfAngle) /
                                kDegree;
                       }};

// An expected value as a decimal text; its tolerance is half a unit in its
// last digit.
struct Expected {
  // Points at one of the constants above, which live as long as the program.
  const Dimension* dimension;
  const char* digits;
};

void expectDigits(double actual, const char* digits) {
  const char* point = std::strchr(digits, '.');
  // The digits given set the tolerance: "0.2717" has four decimals and allows 0.00005, while a
  // text without a point allows 0.5.
  const int decimals =
      point == nullptr ? 0 : static_cast<int>(std::strlen(point + 1));
  EXPECT_NEAR(actual, std::strtod(digits, nullptr),
              0.5 * std::pow(10.0, -decimals))
      << "expected " << digits;
}

// Focal length, main and subreflector diameters, answer to the f/D question.
struct Inputs {
  // The order is that of the dialog's questions. A positive answer is an effective f/D, a negative
  // one the full subtended angle in degrees.
  float F, D, Ds, answer;
};

struct DesignCase {
  const char* name;
  Inputs inputs;
  // May be a selection; a dimension left out is not checked for that design.
  std::vector<Expected> expected;  // lines of the dimension block
  const char* angle = nullptr;     // the header's angle line, when given
};

// Known designs and their dimensions, to the digits they were checked to
// (the three with feed or rim above the focal plane against an independent
// ray trace of the exported surfaces).
const DesignCase kTypical{"typical",
                          {8, 20, 3, 0.6f},
                          {{&kAxisOffset, "0.2717"},
                           {&kEffectiveFD, "0.60000"},
                           {&kVertexToFeed, "7.384"},
                           {&kFeedToSub, "2.328"},
                           {&kMainDepth, "2.910"},
                           {&kTop, "9.712"},
                           {&kTilt, "25.51"},
                           {&k2c, "0.6307"},
                           {&kEccentricity, "0.1535"}},
                          "45.24"};
const DesignCase kSubtendedAngle{"subtended angle 60",
                                 {10, 40, 4, -60},
                                 {{&kEffectiveFD, "0.9330"},
                                  {&kAxisOffset, "0.2464"},
                                  {&kVertexToFeed, "6.487"},
                                  {&kFeedToSub, "4.831"},
                                  {&kMainDepth, "9.678"},
                                  {&kTop, "11.32"},
                                  {&kTilt, "4.10"},
                                  {&k2c, "3.445"},
                                  {&kEccentricity, "0.5515"}},
                                 "30.00"};
// Copies the two designs above, so they must be defined before it in this file: objects of one
// file are initialized in the order of their definitions.
const DesignCase kDesigns[] = {
    kTypical,
    kSubtendedAngle,
    {"feed above focal plane",
     {6, 16, 4, 0.35f},
     {{&kAxisOffset, "0.6479"},
      {&kVertexToFeed, "6.588"},
      {&kTop, "8.763"},
      {&kTilt, "135.71"}}},
    {"feed just above focal plane",
     {8, 20, 3, 0.43f},
     {{&kTop, "9.853"}, {&kTilt, "104.91"}}},
    {"rim above focal plane",
     {4, 20, 3, 0.6f},
     {{&kAxisOffset, "0.3147"},
      {&kVertexToFeed, "2.076"},
      {&kFeedToSub, "2.875"},
      {&kMainDepth, "5.775"},
      {&kTilt, "9.72"},
      {&k2c, "1.863"},
      {&kEccentricity, "0.4705"}}},
};

// Does what the dialog does before solving. Without applyFeedAnswer the ray trace would lack its
// feed half-angle.
DesignState designState(const Inputs& in) {
  DesignState state;
  state.focalLength = in.F;
  state.mainDiameter = in.D;
  state.subDiameter = in.Ds;
  applyFeedAnswer(state, in.answer);
  return state;
}

TEST(SolveGeometryTest, DimensionsOfKnownDesigns) {
  for (const DesignCase& c : kDesigns) {
    SCOPED_TRACE(c.name);
    DesignState state = designState(c.inputs);
    EXPECT_TRUE(solveGeometry(state));
    for (const Expected& e : c.expected) {
      SCOPED_TRACE(e.dimension->label);
      expectDigits(e.dimension->value(state), e.digits);
    }
    // The angle is an input to the solution and not a result, so this checks applyFeedAnswer.
    if (c.angle != nullptr) expectDigits(kAngle.value(state), c.angle);
  }
}

TEST(SolveGeometryTest, FailuresCarryTheRootFindersStandInValue) {
  // No sign change up to 2 Ds: 1.5 times the upper end.
  DesignState noBracket = designState({0.5f, 50, 3, 0.05f});
  EXPECT_FALSE(solveGeometry(noBracket));
  // The scan ends at 10 * 3/5 = 6, and 1.5 * 6 = 9 comes back as the offset.
  EXPECT_EQ(noBracket.axisOffset, 9.0f);
  // A bracket across the pole at Ds/2 that false position cannot close.
  DesignState noConvergence = designState({8, 20, 3, 0.05f});
  EXPECT_FALSE(solveGeometry(noConvergence));
  // solveGeometry returns false for both failures; the offset is what tells them apart, 0 here and
  // 9 above.
  EXPECT_EQ(noConvergence.axisOffset, 0.0f);
}

TEST(SolveGeometryTest, NotANumberFlowsThrough) {
  DesignState state = designState({8, std::nanf(""), 3, 0.6f});
  // Comparisons with NaN are false, so the scan runs through its ten steps and ends; the search
  // reports failure instead of looping.
  EXPECT_FALSE(solveGeometry(state));
  EXPECT_TRUE(std::isnan(state.mainDepth));
}

TEST(ApplyFeedAnswerTest, ZeroKeepsTheFeedHalfAngle) {
  DesignState state = designState({8, 20, 3, 0.6f});
  const float halfAngle = state.rayParams.at(RayTraceParams::kFeedHalfAngle);
  applyFeedAnswer(state, 0);
  // Only the half-angle survives a zero answer; the f/D itself is overwritten. solveDesign refuses
  // zero before it gets this far.
  EXPECT_EQ(state.effectiveFD, 0.0f);
  EXPECT_EQ(state.rayParams.at(RayTraceParams::kFeedHalfAngle), halfAngle);
}

// Whole sessions on the real dialog. A 0 declines every yes/no question
// after the design and ends the numeric ones (subreflector diameter, focal
// length).
class SolveDesignSessionTest : public ::testing::Test {
 protected:
  // Call it once per test: the report lines are appended to a member, which is empty at the start
  // because each test gets a new fixture. The first answer names the report file.
  void run(const std::string& designAnswers) {
    std::string answers = "r.txt\n" + designAnswers;
    // Running out of input while an answer is being read is a fatal fault, so the zeros must last
    // to the end of the session.
    for (int i = 0; i < 12; ++i) answers += "0\n";
    result = testing::runSession(answers);
    // A failed assertion leaves only this function, not the calling test, which then goes on with
    // empty line lists.
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    console = testing::consoleLines(result.console);
    // Report lines as the console shows them: without the placement blank.
    for (const std::string& line :
         testing::fileLines(result.files.content("r.txt"))) {
      // The check for an empty line is needed because substr(1) throws on an empty string.
      report.push_back(line.empty() ? line : line.substr(1));
    }
  }

  // Index of the first line that begins with text, or -1.
  static int find(const std::vector<std::string>& lines,
                  std::string_view text) {
    // Returns an int so that -1 can mean "not found" and callers can look at the neighbouring
    // lines by adding or subtracting 1.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].starts_with(text)) return static_cast<int>(i);
    }
    return -1;
  }

  static int count(const std::vector<std::string>& lines,
                   std::string_view text) {
    int n = 0;
    // starts_with gives a bool, which adds 1 for a match and 0 otherwise.
    for (const std::string& line : lines) n += line.starts_with(text);
    return n;
  }

  // A 27-character label and a 9-character field per line.
  static void expectValues(const std::vector<std::string>& lines,
                           const DesignCase& design) {
    for (const Expected& e : design.expected) {
      SCOPED_TRACE(e.dimension->label);
      const int i = find(lines, e.dimension->label);
      // Ends the whole check at the first missing label, before the index is used.
      ASSERT_GE(i, 0);
      ASSERT_EQ(lines[i].size(), 36u) << lines[i];
      // strtod skips the blanks that pad the number on the left of its field.
      expectDigits(std::strtod(lines[i].c_str() + 27, nullptr), e.digits);
    }
  }

  // The nine lines of the dimension block, starting at `first`.
  static std::vector<std::string> block(const std::vector<std::string>& lines,
                                        int first) {
    // Accepts the -1 of find directly: a missing or cut-off block becomes an empty list, so the
    // comparison fails instead of reading out of bounds.
    if (first < 0 || first + 9 > static_cast<int>(lines.size())) return {};
    return {lines.begin() + first, lines.begin() + first + 9};
  }

  testing::SessionResult result;
  std::vector<std::string> console;
  std::vector<std::string> report;
};

TEST_F(SolveDesignSessionTest, TypicalRunReportsHeaderAndBlock) {
  run("8\n20\n3\n0.6\n");
  const std::vector<std::string> kHeader = {
      "",
      "Displaced axis double offset Gregorian",
      "",
      "Supplement to Brindleton by Orvast",
      "Main reflector focal length   8.0000",
      "Subreflector diameter:        3.0000",
      "Main diameter:               20.0000",
      "Feed subtended angle:          45.24",
  };
  // Eight header lines and nine block lines; the iterator range below relies on at least the first
  // eight.
  ASSERT_GE(report.size(), 17u);
  EXPECT_EQ(std::vector<std::string>(report.begin(), report.begin() + 8),
            kHeader);
  const std::vector<std::string> reported = block(report, 8);
  expectValues(reported, kTypical);
  // The first and last labels at 0 and 8 pin the block's position right after the header.
  EXPECT_EQ(find(reported, "Axis offset d:"), 0);
  EXPECT_EQ(find(reported, "Eccentricity:"), 8);

  // The console shows the same block, once, and no header.
  EXPECT_EQ(block(console, find(console, "Axis offset d:")), reported);
  EXPECT_EQ(count(console, "Axis offset d:"), 1);
  EXPECT_EQ(count(console, "Supplement to"), 0);
  EXPECT_EQ(count(console, "No axis offset"), 0);
  // The question leaves its line open, so the typed 0.6 appears on the same line.
  EXPECT_EQ(
      count(console, "Enter effective f/D (or -feed subtended angle) 0.6"), 1);
}

TEST_F(SolveDesignSessionTest, SubtendedAngleAnswer) {
  run("10\n40\n4\n-60\n");
  expectValues(report, kSubtendedAngle);
  expectValues(block(console, find(console, "Axis offset d:")),
               kSubtendedAngle);
  const int angle = find(report, kAngle.label);
  ASSERT_GE(angle, 0);
  // The line shows the half-angle, 30.00, although 60 was typed.
  EXPECT_EQ(report[angle], "Feed subtended angle:          30.00");
}

TEST_F(SolveDesignSessionTest, ZeroFDIsAskedAgain) {
  run("8\n20\n3\n0\n0.6\n");
  const int refusal = find(console, "Effective f/D must not be zero");
  // At least 1, not 0, because the line before the refusal is read next.
  ASSERT_GE(refusal, 1);
  EXPECT_TRUE(console[refusal - 1].starts_with("Enter effective f/D"));
  EXPECT_TRUE(console[refusal + 1].starts_with(
      "Enter effective f/D (or -feed subtended angle) 0.6"));
  // The refused answer must not have started a report of its own, so the header appears once.
  EXPECT_EQ(count(report, "Supplement to"), 1);
  expectValues(report, kTypical);
}

TEST_F(SolveDesignSessionTest, MissingAxisOffsetIsToldOnTheConsoleOnly) {
  run("0.5\n50\n3\n0.05\n");
  const int warning = find(console,
                           "No axis offset satisfies the "
                           "path-length condition for these "
                           "dimensions");
  ASSERT_GE(warning, 0);
  EXPECT_EQ(count(report, "No axis offset"), 0);
  // The block follows with the stand-in offset 1.5 * 2 Ds.
  const int first = find(console, "Axis offset d:");
  // The warning has to come before the numbers it qualifies. A missing block, -1, fails here too.
  EXPECT_GT(first, warning);
  // The inputs stay empty because expectValues looks only at the expected list.
  expectValues(report, DesignCase{"stand-in", {}, {{&kAxisOffset, "9.00000"}}});
}

}  // namespace
}  // namespace ringfocus
