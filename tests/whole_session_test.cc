// Whole runs of the dialog as an engineer makes them, checked the way the
// engineer would: the questions in their order, the numbers that matter in
// the report and on the console, and the report across runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "answer_fragments.h"
#include "session.h"

namespace ringfocus::testing {
namespace {

// The console lines that show a question with its answer.
std::vector<std::string> questions(const std::string& console) {
  std::vector<std::string> asked;
  for (const std::string& line : consoleLines(console))
    if (line.rfind("Enter ", 0) == 0 || line.rfind("Vary: ", 0) == 0 ||
        line.find("? ") != std::string::npos)
      asked.push_back(line);
  return asked;
}

// Each expected line appears, in this order, among the lines (others may
// stand between them). Returns the index after the last one found.
std::size_t expectInOrder(const std::vector<std::string>& lines,
                          const std::vector<std::string>& expected,
                          std::size_t from = 0) {
  std::size_t at = from;
  for (const std::string& line : expected) {
    auto found =
        std::find(lines.begin() + static_cast<long>(at), lines.end(), line);
    if (found == lines.end()) {
      ADD_FAILURE() << "missing, or out of order: '" << line << "'";
      return at;
    }
    at = static_cast<std::size_t>(found - lines.begin()) + 1;
  }
  return at;
}

std::size_t countOf(const std::vector<std::string>& lines,
                    const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

float field(const std::string& line, std::size_t start, std::size_t width) {
  return std::strtof(line.substr(start, width).c_str(), nullptr);
}

// The table rows that follow a heading in the report: lines of numbers.
std::vector<std::string> rowsAfter(const std::vector<std::string>& report,
                                   const std::string& heading) {
  std::vector<std::string> rows;
  auto at = std::find(report.begin(), report.end(), heading);
  if (at == report.end()) return rows;
  for (++at; at != report.end() && !at->empty() &&
             at->find_first_not_of(" -.0123456789") == std::string::npos;
       ++at)
    rows.push_back(*at);
  return rows;
}

using fragments::kDeclineOutputs;
using fragments::kTypicalDesign;

// The run of a typical design: a feed of beamwidth 60 at level 10, one
// normalised angular pattern, everything else declined.
TEST(WholeSessionTest, TypicalRunFromReportNameToEnd) {
  const SessionResult run =
      runSession(std::string(kTypicalDesign) + kDeclineOutputs +
                 "y\n60 10\nn\ny\n10\n4\n0 2 0.5\ny\nn\nn\nn\n0\n0\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  const std::vector<std::string> expectedQuestions = {
      "Enter output file r.txt",
      "Enter main reflector focal length (0 terminates) 8",
      "Enter parabola diameter 20",
      "Enter subreflector diameter (.LE. 0 new f/D) 3",
      "Enter effective f/D (or -feed subtended angle) 0.6",
      "Output subreflector machining dimensions? n",
      "Ticra output of subreflector? n",
      "CHAMP subreflector spline w/ variable Z? n",
      "Ticra output of main reflector? n",
      "CHAMP main reflector spline w/ variable Z? n",
      "Aperture distribution with feed? y",
      "Enter beamwidth, level (dB) 60 10",
      "U-space pattern? n",
      "Find pattern? y",
      "Enter frequency (GHz) 10",
      "Enter length units: 1 in., 2 ft., 3 mm, 4 m 4",
      "Enter angle  start,stop,step 0 2 0.5",
      "Normalized pattern? y",
      "Find pattern? n",
      "Aperture distribution with feed? n",
      "Illumination losses as function of feed beamwidth? n",
      "Enter subreflector diameter (.LE. 0 new f/D) 0",
      "Enter main reflector focal length (0 terminates) 0"};
  EXPECT_EQ(questions(run.console), expectedQuestions);
  EXPECT_EQ(consoleLines(run.console).back(), "Stop - Program terminated.");

  const std::vector<std::string> report = fileLines(run.files.content("r.txt"));
  // Labels and fields as the report lays them out.
  expectInOrder(report,
                {" Displaced axis double offset Gregorian",
                 std::string(" Feed subtended angle:      ") + "    45.24",
                 std::string(" Axis offset d:             ") + "  0.27168",
                 std::string(" Effective f/D:             ") + "  0.60000",
                 std::string(" Axis tilt:                 ") + "    25.51",
                 " Aperture distribution calculations",
                 std::string(" Feed Beamwidth: ") + "   60.00" +
                     " Level (dB): " + "   10.00",
                 std::string(" Spillover Loss dB = ") + "  -0.018",
                 std::string(" Amplitude Taper   = ") + "  -1.633",
                 std::string(" Main diameter:       ") + "   20.000" + " m ",
                 std::string(" Frequency (GHz):     ") + "  10.0000",
                 " Pattern Angle  Amplitude dB"});
  // Questions and the console's own lines stay out of the report.
  for (const std::string& line : report) {
    EXPECT_EQ(line.find("Enter "), std::string::npos) << line;
    EXPECT_EQ(line.find("Subreflector subtended angle"), std::string::npos)
        << line;
  }

  // 4 pi area / lambda^2 of the full 20 m circle at 10 GHz (the taper loss
  // already counts the subreflector's shadow), less the two losses printed.
  auto directivity = std::find_if(report.begin(), report.end(), [](auto& l) {
    return l.rfind(" Directivity:         ", 0) == 0;
  });
  ASSERT_NE(directivity, report.end());
  EXPECT_EQ(directivity->substr(31), " dB without diffraction loss");
  const double lambda = 0.2997925 / 10;
  const double expected =
      10 * std::log10(std::pow(std::numbers::pi * 20.0 / lambda, 2)) - 0.018 -
      1.633;
  EXPECT_NEAR(field(*directivity, 22, 9), expected, 0.011);

  // Five rows, 0 to 2 degrees; normalised, so boresight reads 0 dB and the
  // rest lie below it. The console shows the same rows.
  const std::vector<std::string> rows =
      rowsAfter(report, " Pattern Angle  Amplitude dB");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], "      0.0000         0.00");
  EXPECT_EQ(rows[4].substr(0, 12), "      2.0000");
  for (std::size_t i = 1; i < rows.size(); ++i)
    EXPECT_LT(field(rows[i], 12, 13), 0);
  std::vector<std::string> shown;
  for (const std::string& row : rows) shown.push_back(row.substr(1));
  expectInOrder(consoleLines(run.console), shown);
}

struct OrderCase {
  const char* why;
  const char* answers;             // after the typical design's f/D answer
  std::vector<std::string> asked;  // after the f/D question
};

// Where the dialog goes when questions are declined.
TEST(WholeSessionTest, QuestionOrderWhenDeclining) {
  const OrderCase kCases[] = {
      {"everything declined: one pass, then the diameter again",
       "n\nn\nn\nn\nn\nn\nn\n0\n0\n",
       {"Output subreflector machining dimensions? n",
        "Ticra output of subreflector? n",
        "CHAMP subreflector spline w/ variable Z? n",
        "Ticra output of main reflector? n",
        "CHAMP main reflector spline w/ variable Z? n",
        "Aperture distribution with feed? n",
        "Illumination losses as function of feed beamwidth? n",
        "Enter subreflector diameter (.LE. 0 new f/D) 0",
        "Enter main reflector focal length (0 terminates) 0"}},
      {"after a feed: U-space first; declining the angular pattern returns "
       "to the feed question",
       "n\nn\nn\nn\nn\ny\n60 10\ny\n0 5 1\nno\nnope\nn\ny\n1\n10\n60 90 "
       "10\n0\n0\n",
       {"Output subreflector machining dimensions? n",
        "Ticra output of subreflector? n",
        "CHAMP subreflector spline w/ variable Z? n",
        "Ticra output of main reflector? n",
        "CHAMP main reflector spline w/ variable Z? n",
        "Aperture distribution with feed? y",
        "Enter beamwidth, level (dB) 60 10", "U-space pattern? y",
        "Enter U (sin(theta)*dia/wavel)  start,stop,step 0 5 1",
        "U-space pattern? no", "Find pattern? nope",
        "Aperture distribution with feed? n",
        "Illumination losses as function of feed beamwidth? y",
        "Vary: 1 beamwidth, 2 beamwidth level 1", "Enter beamwdth level dB 10",
        "Enter feed beamwidth  start, stop, step 60 90 10",
        "Enter subreflector diameter (.LE. 0 new f/D) 0",
        "Enter main reflector focal length (0 terminates) 0"}},
  };
  for (const OrderCase& test : kCases) {
    SCOPED_TRACE(test.why);
    const SessionResult run =
        runSession(std::string(kTypicalDesign) + test.answers);
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    std::vector<std::string> asked = questions(run.console);
    ASSERT_GE(asked.size(), 5u);
    asked.erase(asked.begin(), asked.begin() + 5);
    EXPECT_EQ(asked, test.asked);
    // The aperture heading comes between the last export question and the
    // feed question, without a question of its own.
    const std::vector<std::string> shown = consoleLines(run.console);
    expectInOrder(shown, {"CHAMP main reflector spline w/ variable Z? n",
                          "Aperture distribution calculations", test.asked[5]});
  }
}

// Two sub-designs of one design, then a second design, in one run: the
// report keeps every design in the order made.
TEST(WholeSessionTest, SeveralDesignsAccumulateInOneReport) {
  const SessionResult run = runSession(
      std::string(kTypicalDesign) + kDeclineOutputs +
      "n\ny\n1\n10\n60 90 10\n"               // Ds 3: loss sweep over beamwidth
      "4\n0.6\ny\n0 4 1\nn\nn\nn\nn\nn\nn\n"  // Ds 4: machining table
      "0\n10\n40\n4\n-60\n" +
      kDeclineOutputs + "n\nn\n0\n0\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const std::vector<std::string> report = fileLines(run.files.content("r.txt"));
  EXPECT_EQ(countOf(report, " Displaced axis double offset Gregorian"), 3u);
  EXPECT_EQ(countOf(report, " Aperture distribution calculations"), 3u);
  const std::string kFocal = " Main reflector focal length";
  const std::string kSub = " Subreflector diameter:     ";
  const std::string kMain = " Main diameter:             ";
  std::size_t at = expectInOrder(
      report, {kFocal + "   8.0000", kSub + "   3.0000", kMain + "  20.0000",
               std::string(" Axis offset d:             ") + "  0.27168",
               std::string(" Beamwidth level dB = ") + "   10.00",
               " Beamwidth  Spillover  Taper Loss   Total"});
  // The beamwidth sweep of the typical design: spillover falls and taper
  // loss shrinks as the beam widens.
  const double kSpillover[] = {-0.018, -0.076, -0.196, -0.377};
  const double kTaper[] = {-1.633, -1.035, -0.683, -0.475};
  for (int k = 0; k < 4; ++k, ++at) {
    ASSERT_LT(at, report.size());
    const std::string& row = report[at];
    ASSERT_EQ(row.size(), 41u) << row;
    EXPECT_EQ(field(row, 0, 8), 60.0f + 10.0f * static_cast<float>(k)) << row;
    EXPECT_NEAR(field(row, 8, 11), kSpillover[k], 0.0015) << row;
    EXPECT_NEAR(field(row, 19, 12), kTaper[k], 0.0015) << row;
    EXPECT_NEAR(field(row, 31, 10), kSpillover[k] + kTaper[k], 0.003) << row;
  }
  at = expectInOrder(report,
                     {kFocal + "   8.0000", kSub + "   4.0000",
                      " Subreflector dimensions", "   Diameter   Depth  "},
                     at);
  // Diameters 0 to 4 in steps of 1; the top of the subreflector at 0 depth.
  const std::vector<std::string> machining =
      rowsAfter(report, "   Diameter   Depth  ");
  ASSERT_EQ(machining.size(), 5u);
  EXPECT_EQ(machining[0], "     0.000    0.000");
  EXPECT_EQ(machining[4].substr(0, 10), "     4.000");
  expectInOrder(report,
                {kFocal + "  10.0000", kSub + "   4.0000", kMain + "  40.0000",
                 std::string(" Feed subtended angle:      ") + "    30.00",
                 std::string(" Effective f/D:             ") + "  0.93301"},
                at);
  // The title line opens every design, also after a diameter of zero.
  EXPECT_EQ(countOf(consoleLines(run.console),
                    "Displaced axis double offset Gregorian dimensions"),
            3u);
}

// A second run under the same report name replaces the first run's report
// from its first design header on: what is left is exactly what a run on a
// fresh disk writes, even when the earlier report was longer.
TEST(WholeSessionTest, SecondRunReplacesTheReport) {
  const SessionResult first = runSession(
      std::string(kTypicalDesign) + "y\n0 3 0.1\nn\nn\nn\nn\nn\nn\n0\n0\n");
  ASSERT_EQ(first.exitStatus, 0) << first.errors;
  const std::string secondAnswers =
      "r.txt\n10\n40\n4\n-60\n" + std::string(kDeclineOutputs) + "n\nn\n0\n0\n";
  const SessionResult second = runSession(secondAnswers, {}, first.files);
  const SessionResult fresh = runSession(secondAnswers);
  ASSERT_EQ(second.exitStatus, 0) << second.errors;
  const std::string& replaced = second.files.content("r.txt");
  EXPECT_LT(replaced.size(), first.files.content("r.txt").size());
  EXPECT_EQ(replaced, fresh.files.content("r.txt"));
  EXPECT_EQ(
      replaced.rfind("\r\n Displaced axis double offset Gregorian\r\n", 0), 0u);
  EXPECT_EQ(replaced.find("Subreflector dimensions"), std::string::npos);
}

}  // namespace
}  // namespace ringfocus::testing
