// The U-space and angular patterns in whole sessions on the typical design
// (F = 8, D = 20, Ds = 3, f/D 0.6) with a feed of beamwidth 60, level 10.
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

// Report name, design, machining and exports declined, the feed evaluated.
const std::string kFeed = fragments::kTypicalDesign +
                          fragments::kDeclineOutputs + fragments::kTypicalFeed;
// Feed question, sweep declined, subreflector diameter 0, focal length 0.
const std::string& kEnd = fragments::kNoFeedNoSweepThenEnd;
constexpr char kUHeading[] = " Sin(Theta)*dia/wavel  Amplitude dB";
constexpr char kAngleHeading[] = " Pattern Angle  Amplitude dB";

SessionResult run(const std::string& patterns) {
  SessionResult result = runSession(kFeed + patterns + kEnd);
  EXPECT_EQ(result.exitStatus, 0) << result.errors;
  return result;
}

// The same answers typed at a terminal, where a refused one is asked again.
SessionResult typed(const std::string& patterns) {
  SessionResult result = runTerminalSession(kFeed + patterns + kEnd);
  EXPECT_EQ(result.exitStatus, 0) << result.errors;
  return result;
}

struct Row {
  float abscissa;
  float level;
  std::string text;
};

// The rows of every table under `heading` in the report, table by table.
std::vector<std::vector<Row>> tables(const SessionResult& r,
                                     const std::string& heading) {
  std::vector<std::vector<Row>> result;
  const auto lines = fileLines(r.files.content("r.txt"));
  for (auto at = lines.begin(); at != lines.end(); ++at) {
    if (*at != heading) continue;
    std::vector<Row>& rows = result.emplace_back();
    for (auto row = at + 1;
         row != lines.end() && !row->empty() &&
         row->find_first_not_of(" -.0123456789") == std::string::npos;
         ++row) {
      char* end = nullptr;
      float abscissa = std::strtof(row->c_str(), &end);
      rows.push_back({abscissa, std::strtof(end, nullptr), *row});
    }
  }
  return result;
}

float peakLevel(const std::vector<Row>& rows) {
  float peak = -1e30f;
  for (const Row& row : rows) peak = std::max(peak, row.level);
  return peak;
}

struct CountCase {
  const char* range;
  std::size_t rows;
};

// The count is (stop - start)/step + 1.4, unrounded from the typed values.
TEST(USpaceSessionTest, RowCounts) {
  const CountCase cases[] = {{"0 5 1", 6},      {"0 5.5 1", 6}, {"0 5.7 1", 7},
                             {"0 5.6 1", 6},    {"0 5 0", 0},   {"5 0 1", 0},
                             {"-3 -1 -0.5", 0}, {"2 -2 -1", 5}};
  std::string answers;
  for (const CountCase& c : cases)
    answers += std::string("y\n") + c.range + "\n";
  SessionResult r = run(answers + "n\nn\n");
  const auto t = tables(r, kUHeading);
  ASSERT_EQ(t.size(), std::size(cases));
  for (std::size_t i = 0; i < t.size(); ++i) {
    SCOPED_TRACE(cases[i].range);
    EXPECT_EQ(t[i].size(), cases[i].rows);
  }
  EXPECT_EQ(t[2].back().abscissa, 6.0f);
  EXPECT_EQ(t[7].back().abscissa, -2.0f);
}

// The first table is relative to its own peak; a later one, without a new
// feed evaluation, to the peak of all tables so far; a new evaluation
// starts afresh.
TEST(USpaceSessionTest, PeakCarriesOverUntilTheNextFeed) {
  SessionResult first = run("y\n0 5 1\ny\n10 20 1\nn\nn\n");
  SessionResult alone = run("y\n10 20 1\nn\nn\n");
  SessionResult refed = run("y\n0 5 1\nn\nn\ny\n60 10\ny\n10 20 1\nn\nn\n");
  const auto t = tables(first, kUHeading);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0][0].text, "          0.0000           0.000");
  EXPECT_EQ(peakLevel(t[0]), 0.0f);
  const auto own = tables(alone, kUHeading)[0];
  EXPECT_EQ(peakLevel(own), 0.0f);
  EXPECT_LT(peakLevel(t[1]), -40.0f);
  // The same shape, shifted by the ratio of the two peaks.
  const float shift = t[1][0].level - own[0].level;
  ASSERT_EQ(t[1].size(), own.size());
  for (std::size_t i = 0; i < own.size(); ++i) {
    EXPECT_NEAR(t[1][i].level - own[i].level, shift, 0.0011f) << i;
  }
  EXPECT_EQ(peakLevel(tables(refed, kUHeading)[1]), 0.0f);
}

TEST(USpaceSessionTest, NegativeUMirrorsPositive) {
  SessionResult r = run("y\n-2 2 0.5\nn\nn\n");
  const auto rows = tables(r, kUHeading)[0];
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0].text, "         -2.0000" + rows[8].text.substr(16));
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(rows[i].level, rows[8 - i].level);
    EXPECT_EQ(rows[i].abscissa, -rows[8 - i].abscissa);
  }
  // The heading and the rows on the console as well, without their first
  // character.
  EXPECT_NE(r.console.find("start,stop,step -2 2 0.5\n"
                           "Sin(Theta)*dia/wavel  Amplitude dB\n"
                           "        -2.0000"),
            std::string::npos);
}

// An f/D of 1e-30 puts the subreflector rim at 180 degrees from the axis:
// the amplitude and every integral are NaN, which the floor turns into
// -240 dB, and the peak stays -5000.
TEST(USpaceSessionTest, NotANumberFallsToTheFloor) {
  SessionResult r = runSession(
      "r.txt\n8\n20\n3\n1e-30\nn\nn\nn\nn\nn\ny\n60 10\ny\n0 1 1\nn\nn\n" +
      std::string(kEnd));
  ASSERT_EQ(r.exitStatus, 0) << r.errors;
  const auto rows = tables(r, kUHeading)[0];
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text, "          0.0000        -240.000");
  EXPECT_EQ(rows[1].text, "          1.0000        -240.000");
  EXPECT_EQ(r.memory.patterns.uPeak, -5000.0f);
}

TEST(USpaceSessionTest, MoreThan2001RowsAskedAgainAtATerminal) {
  SessionResult r = typed("y\n0 2001 1\n0 2000 1\nn\nn\n");
  EXPECT_NE(r.console.find("Enter U (sin(theta)*dia/wavel)  start,stop,step "
                           "At most 2001 rows\n"
                           "Enter U (sin(theta)*dia/wavel)  start,stop,step "
                           "Sin(Theta)*dia/wavel  Amplitude dB\n"),
            std::string::npos)
      << r.console;
  const auto t = tables(r, kUHeading);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].size(), 2001u);
}

std::vector<std::string> reportLines(const SessionResult& r) {
  return fileLines(r.files.content("r.txt"));
}

// After the frequency and unit: the block, then the angle questions.
TEST(AngleSessionTest, DirectivityAt10GHzInMetres) {
  SessionResult r = run("n\ny\n10\n4\n0 1 0.5\ny\nn\n");
  const std::string block =
      " Main diameter:          20.000 m \n"
      " Frequency (GHz):       10.0000\n"
      " Directivity:             64.78 dB without diffraction loss\n";
  std::string report;
  for (const std::string& line : reportLines(r)) report += line + "\n";
  EXPECT_NE(report.find(block + "\n Pattern Angle"), std::string::npos)
      << report;
  std::string shown;
  for (std::size_t at = 0; at < block.size();) {  // the console drops the
    std::size_t end = block.find('\n', at);       // first character
    shown += block.substr(at + 1, end + 1 - (at + 1));
    at = end + 1;
  }
  EXPECT_NE(r.console.find("Enter length units: 1 in., 2 ft., 3 mm, 4 m 4\n" +
                           shown + "Enter angle  start,stop,step 0 1 0.5\n" +
                           "Normalized pattern? y\n"),
            std::string::npos)
      << r.console;
  EXPECT_NEAR(r.memory.patterns.directivityDb, 64.78f, 0.005f);
  EXPECT_FLOAT_EQ(r.memory.patterns.wavelength, 0.02997925f);
}

// The printed directivity against the closed form of the full circle,
// 10 log10((pi D/lambda)^2), plus the printed losses, in every unit.
TEST(AngleSessionTest, DirectivityInEveryUnit) {
  struct UnitCase {
    const char* answers;
    const char* label;
    double metres;
    double ghz;
  };
  const UnitCase cases[] = {{"3\n1\n", " in", 0.0254, 3},
                            {"30\n2\n", " ft", 0.3048, 30},
                            {"300\n3\n", " mm", 0.001, 300},
                            {"1.5\n4\n", " m ", 1.0, 1.5}};
  auto printed = [](const std::vector<std::string>& report,
                    const std::string& label) -> double {
    const std::vector<float> values = valuesAfter(report, label);
    EXPECT_EQ(values.size(), 1u) << label;
    return values.empty() ? 0 : values[0];
  };
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(c.label);
    SessionResult r = run(std::string("n\ny\n") + c.answers + "0 0 1\nn\nn\n");
    const std::vector<std::string> report = reportLines(r);
    const double lambda = 0.2997925 / (c.ghz * c.metres);  // in the unit
    const double ka = std::numbers::pi * 20 / lambda;
    const double expected = 10 * std::log10(ka * ka) +
                            printed(report, " Spillover Loss dB = ") +
                            printed(report, " Amplitude Taper   = ");
    // Each printed loss is rounded to 0.0005 dB, the directivity to 0.005.
    EXPECT_NEAR(printed(report, " Directivity:         "), expected, 0.006);
    EXPECT_NE(
        std::find(report.begin(), report.end(),
                  std::string(" Main diameter:          20.000") + c.label),
        report.end());
  }
}

TEST(AngleSessionTest, NormalisedAndAbsoluteTables) {
  SessionResult r =
      run("n\ny\n10\n4\n-1 1 0.25\ny\ny\n10\n4\n-1 1 0.25\nn\nn\n");
  const auto t = tables(r, kAngleHeading);
  ASSERT_EQ(t.size(), 2u);
  ASSERT_EQ(t[0].size(), 9u);
  const float d = r.memory.patterns.directivityDb;
  EXPECT_EQ(t[0][4].text, "      0.0000         0.00");
  EXPECT_NEAR(t[1][4].level, d, 0.005f);
  for (std::size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(t[0][i].text);
    EXPECT_EQ(t[0][i].level, t[0][8 - i].level);  // negative angles mirror
    EXPECT_EQ(t[0][i].abscissa, -t[0][8 - i].abscissa);
    EXPECT_NEAR(t[1][i].level, d + t[0][i].level, 0.0101f);
    if (i != 4) {
      EXPECT_LT(t[0][i].level, 0.0f);
    }
  }
  EXPECT_EQ(t[0][0].text.substr(0, 12), "     -1.0000");
  // The note stands before the second table only, console and report.
  const std::string note = " Without Diffraction Loss from Finite Subreflector";
  const auto lines = reportLines(r);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), note), 1);
  EXPECT_NE(r.console.find("Normalized pattern? n\n\n" + note.substr(1) +
                           "\n\nPattern Angle  Amplitude dB\n"),
            std::string::npos);
  EXPECT_NE(r.console.find("Normalized pattern? y\n\n"
                           "Pattern Angle  Amplitude dB\n"),
            std::string::npos);
}

TEST(AngleSessionTest, DecliningReturnsToTheFeedQuestion) {
  SessionResult r = run("n\nn\n");
  EXPECT_NE(r.console.find("U-space pattern? n\n"
                           "Find pattern? n\n"
                           "Aperture distribution with feed? n\n"
                           "Illumination losses as function of feed "
                           "beamwidth? n\n"),
            std::string::npos)
      << r.console;
}

TEST(AngleSessionTest, UnitCodeOutsideOneToFourAskedAgainAtATerminal) {
  SessionResult r = typed("n\ny\n10\n0\n5\n-2\n4\n0 0 1\ny\nn\n");
  const std::string ask = "Enter length units: 1 in., 2 ft., 3 mm, 4 m ";
  const std::string refusal = "Unit code must be 1, 2, 3 or 4\n";
  EXPECT_NE(r.console.find(ask + refusal + ask + refusal + ask + refusal + ask +
                           "Main diameter:"),
            std::string::npos)
      << r.console;
  EXPECT_EQ(r.memory.lengthUnitCode, 4);
}

// The unit answered for a CHAMP export is the one a later pattern keeps
// when its unit question is answered with a slash, and a second feed's
// pattern keeps the first pattern's answers the same way.
TEST(AngleSessionTest, SlashKeepsTheUnitOfTheChampExport) {
  const std::string outputs = "n\nn\ny\nsub.ch\n3\n0 3 7\nn\nn\n";
  const std::string pattern = "n\ny\n10\n/\n0 0 1\ny\nn\n";
  SessionResult r = runSession(
      fragments::kTypicalDesign + outputs + fragments::kTypicalFeed + pattern +
      fragments::kTypicalFeed + "n\ny\n/\n/\n0 0 1\ny\nn\n" + kEnd);
  ASSERT_EQ(r.exitStatus, 0) << r.errors;
  const std::string report = r.files.content("r.txt");
  const std::string line = " Main diameter:          20.000 mm";
  const std::size_t first = report.find(line + "\r\n");
  ASSERT_NE(first, std::string::npos) << report;
  EXPECT_NE(report.find(line + "\r\n", first + 1), std::string::npos);
  EXPECT_EQ(r.memory.lengthUnitCode, 3);
  EXPECT_FLOAT_EQ(r.memory.patterns.frequencyGHz, 10.0f);
}

TEST(AngleSessionTest, RangeLimitsAndEmptyTables) {
  SessionResult r =
      typed("n\ny\n10\n4\n0 1000000 1\n0 1 0\ny\ny\n10\n4\n1 0 1\nn\nn\n");
  EXPECT_NE(r.console.find("Enter angle  start,stop,step At most 1000000 rows\n"
                           "Enter angle  start,stop,step Note: this range "
                           "gives no rows\n"),
            std::string::npos)
      << r.console;
  const auto t = tables(r, kAngleHeading);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_TRUE(t[0].empty());
  EXPECT_TRUE(t[1].empty());
}

// A table of 2001 rows: the U-space limit does not bind the angular table.
TEST(AngleSessionTest, LongTablePrintsEveryRow) {
  SessionResult r = run("n\ny\n10\n4\n0 5 0.001\ny\nn\n");
  const auto t = tables(r, kAngleHeading);
  ASSERT_EQ(t.size(), 1u);
  ASSERT_EQ(t[0].size(), 5001u);
  EXPECT_EQ(t[0].back().text.substr(0, 12), "      5.0000");
}

// A range answer that leaves values empty keeps what the same question got
// last time: "1/" keeps the stop and step of the first U-space table, and
// ",,1" the start and stop of the first angular table.
TEST(PatternSessionTest, EmptyRangeValuesKeepTheLastAnswer) {
  const SessionResult r =
      run("y\n0 2 1\ny\n1/\nn\n"
          "y\n10\n4\n0 2 0.5\ny\ny\n10\n4\n,,1\ny\nn\n");
  const auto uTables = tables(r, kUHeading);
  ASSERT_EQ(uTables.size(), 2u);
  EXPECT_EQ(uTables[0].size(), 3u);  // 0, 1, 2
  ASSERT_EQ(uTables[1].size(), 2u);  // 1, 2
  EXPECT_FLOAT_EQ(uTables[1][0].abscissa, 1.0f);
  EXPECT_FLOAT_EQ(r.memory.ranges.uStop, 2.0f);
  EXPECT_FLOAT_EQ(r.memory.ranges.uStep, 1.0f);

  const auto angleTables = tables(r, kAngleHeading);
  ASSERT_EQ(angleTables.size(), 2u);
  EXPECT_EQ(angleTables[0].size(), 5u);  // 0, 0.5, ..., 2
  ASSERT_EQ(angleTables[1].size(), 3u);  // 0, 1, 2
  EXPECT_FLOAT_EQ(angleTables[1][2].abscissa, 2.0f);
}

}  // namespace
}  // namespace ringfocus::testing
