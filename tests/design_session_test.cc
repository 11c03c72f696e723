// The Solve step on the real dialog: the f/D question, the design header
// and the dimension block in the report and on the console.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "known_designs.h"
#include "session.h"

namespace ringfocus {
namespace {

using namespace ringfocus::testing;

// Whole sessions on the real dialog. A 0 declines every yes/no question
// after the design and ends the numeric ones (subreflector diameter, focal
// length).
class SolveDesignSessionTest : public ::testing::Test {
 protected:
  void run(const std::string& designAnswers) {
    std::string answers = "r.txt\n" + designAnswers;
    for (int i = 0; i < 12; ++i) answers += "0\n";
    result = testing::runSession(answers);
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    console = testing::consoleLines(result.console);
    // Report lines as the console shows them: without the placement blank.
    for (const std::string& line :
         testing::fileLines(result.files.content("r.txt"))) {
      report.push_back(line.empty() ? line : line.substr(1));
    }
  }

  // Index of the first line that begins with text, or -1.
  static int find(const std::vector<std::string>& lines,
                  std::string_view text) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].starts_with(text)) return static_cast<int>(i);
    }
    return -1;
  }

  static int count(const std::vector<std::string>& lines,
                   std::string_view text) {
    int n = 0;
    for (const std::string& line : lines) n += line.starts_with(text);
    return n;
  }

  // A 27-character label and a 9-character field per line.
  static void expectValues(const std::vector<std::string>& lines,
                           const DesignCase& design) {
    for (const Expected& e : design.expected) {
      SCOPED_TRACE(e.dimension->label);
      const int i = find(lines, e.dimension->label);
      ASSERT_GE(i, 0);
      ASSERT_EQ(lines[i].size(), 36u) << lines[i];
      expectDigits(std::strtod(lines[i].c_str() + 27, nullptr), e.digits);
    }
  }

  // The nine lines of the dimension block, starting at `first`.
  static std::vector<std::string> block(const std::vector<std::string>& lines,
                                        int first) {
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
  ASSERT_GE(report.size(), 17u);
  EXPECT_EQ(std::vector<std::string>(report.begin(), report.begin() + 8),
            kHeader);
  const std::vector<std::string> reported = block(report, 8);
  expectValues(reported, kTypical);
  EXPECT_EQ(find(reported, "Axis offset d:"), 0);
  EXPECT_EQ(find(reported, "Eccentricity:"), 8);

  // The console shows the same block, once, and no header.
  EXPECT_EQ(block(console, find(console, "Axis offset d:")), reported);
  EXPECT_EQ(count(console, "Axis offset d:"), 1);
  EXPECT_EQ(count(console, "Supplement to"), 0);
  EXPECT_EQ(count(console, "No axis offset"), 0);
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
  EXPECT_EQ(report[angle], "Feed subtended angle:          30.00");
}

TEST_F(SolveDesignSessionTest, ZeroFDAtATerminalIsAskedAgain) {
  std::string zeros;
  for (int i = 0; i < 12; ++i) zeros += "0\n";
  const SessionResult typed =
      testing::runTerminalSession("r.txt\n8\n20\n3\n0\n0.6\n" + zeros);
  ASSERT_EQ(typed.exitStatus, 0) << typed.errors;
  EXPECT_NE(typed.console.find("Enter effective f/D (or -feed subtended angle) "
                               "Effective f/D must not be zero\n"
                               "Enter effective f/D (or -feed subtended angle) "
                               "Axis offset d:"),
            std::string::npos);
  // The same report as the answer 0.6 alone.
  run("8\n20\n3\n0.6\n");
  EXPECT_EQ(typed.files.content("r.txt"), result.files.content("r.txt"));
}

TEST(SolveDesignFaultTest, ZeroFDFromAFileEndsTheRun) {
  const SessionResult result =
      testing::runSession("r.txt\n8\n20\n3\n0\n0.6\n0\n0\n");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.errors,
            "ringfocus: Effective f/D must not be zero\n"
            "ringfocus: input line 5 \"0\", answering \"Enter effective f/D "
            "(or -feed subtended angle)\"\n");
  EXPECT_EQ(result.files.content("r.txt"), "");
}

// The note comes at once, on the console only; the warning line follows the
// block where the record is.
TEST_F(SolveDesignSessionTest, MissingAxisOffsetIsToldAndWarned) {
  run("0.5\n50\n3\n0.05\n");
  const int note = find(console,
                        "No axis offset satisfies the "
                        "path-length condition for these "
                        "dimensions");
  ASSERT_GE(note, 0);
  EXPECT_EQ(count(report, "No axis offset"), 0);
  // The block follows with the stand-in offset 1.5 * 2 Ds.
  const int first = find(console, "Axis offset d:");
  EXPECT_GT(first, note);
  expectValues(report, DesignCase{"stand-in", {}, {{&kAxisOffset, "9.00000"}}});
  const int eccentricity = find(report, "Eccentricity:");
  ASSERT_GE(eccentricity, 0);
  ASSERT_LT(eccentricity + 1, static_cast<int>(report.size()));
  EXPECT_EQ(report[eccentricity + 1],
            "Warning: path-length condition not solved; these dimensions are "
            "not a design");
}

struct WarnedDesign {
  const char* answers;
  const char* warning;  // nullptr: none
};

// Report lines as the console shows them, without the placement blank.
const WarnedDesign kWarnedDesigns[] = {
    {"8\n20\n3\n0.6\n", nullptr},
    {"10\n40\n4\n-60\n", nullptr},
    {"2.401\n7.6\n2.178\n1.419\n", nullptr},
    // The rays from the subreflector cross the axis 0.33 below the feed.
    {"6\n16\n4\n0.35\n",
     "Warning: rays cross the axis below the feed; rays pass through the "
     "feed"},
    {"8\n20\n3\n0.43\n", nullptr},
    // 5.7 cm below the feed; at f/D 0.45 they cross 11 cm above it.
    {"8\n20\n5\n0.425\n",
     "Warning: rays cross the axis below the feed; rays pass through the "
     "feed"},
    {"8\n20\n5\n0.45\n", nullptr},
    // A feed half-angle of 96 degrees; at f/D 0.275, 84.5 degrees, the feed
    // is outside the cup but its rays still cross below it.
    {"8\n20\n3\n0.225\n",
     "Warning: feed angle over 90 degrees; the feed sits inside the "
     "subreflector"},
    {"8\n20\n3\n0.275\n",
     "Warning: rays cross the axis below the feed; rays pass through the "
     "feed"},
    {"4\n20\n3\n0.6\n", nullptr},
    {"2.73\n13.1\n1.77\n-130.6\n", nullptr},
    {"8\n20\n25\n0.6\n",
     "Warning: path-length condition not solved; these dimensions are not a "
     "design"},
    {"2\n20\n3\n0.6\n",
     "Warning: subreflector profile folds back; these dimensions are not a "
     "design"},
};

TEST_F(SolveDesignSessionTest, WarningLineFollowsTheBlock) {
  for (const WarnedDesign& c : kWarnedDesigns) {
    SCOPED_TRACE(c.answers);
    report.clear();
    run(c.answers);
    const int inReport = find(report, "Eccentricity:");
    const int onConsole = find(console, "Eccentricity:");
    ASSERT_GE(inReport, 0);
    ASSERT_GE(onConsole, 0);
    EXPECT_EQ(count(report, "Warning:"), c.warning ? 1 : 0);
    EXPECT_EQ(count(console, "Warning:"), c.warning ? 1 : 0);
    if (c.warning == nullptr) continue;
    EXPECT_EQ(report[inReport + 1], c.warning);
    EXPECT_EQ(console[onConsole + 1], c.warning);
  }
}

}  // namespace
}  // namespace ringfocus
