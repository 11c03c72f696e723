// The profile outputs of the typical design (F = 8, D = 20, Ds = 3, f/D 0.6)
// through the whole dialog: machining table, Ticra tables and CHAMP files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "answer_fragments.h"
#include "session.h"

namespace ringfocus::testing {
namespace {

// Answers to the five questions after the dimension block; "n" declines.
struct ProfileAnswers {
  std::string machining = "n\n";
  std::string ticraSub = "n\n";
  std::string champSub = "n\n";
  std::string ticraMain = "n\n";
  std::string champMain = "n\n";
};

// One sub-design of the typical design; then no feed, no sweep, and the
// program ends.
SessionResult typicalDesign(const ProfileAnswers& answers) {
  return runSession(fragments::kTypicalDesign + answers.machining +
                    answers.ticraSub + answers.champSub + answers.ticraMain +
                    answers.champMain + fragments::kNoFeedNoSweepThenEnd);
}

// The machining rows of the report: the lines after the column heading up
// to the empty line that opens the aperture heading.
std::vector<std::string> machiningRows(const SessionResult& result) {
  const std::vector<std::string> report =
      fileLines(result.files.content("r.txt"));
  std::vector<std::string> rows;
  std::size_t i = 0;
  while (i < report.size() && report[i] != "   Diameter   Depth  ") ++i;
  for (++i; i < report.size() && !report[i].empty(); ++i)
    rows.push_back(report[i]);
  return rows;
}

// Every line ends in CR LF and nothing follows the last one.
void expectCrlfLines(const std::string& content) {
  ASSERT_GE(content.size(), 2u);
  EXPECT_EQ(content.substr(content.size() - 2), "\r\n");
  for (std::size_t at = content.find('\n'); at != std::string::npos;
       at = content.find('\n', at + 1))
    ASSERT_EQ(content[at - 1], '\r') << "bare line feed at byte " << at;
  EXPECT_EQ(content.find('\r'), content.find("\r\n"));
}

float fieldValue(const std::string& line, std::size_t start,
                 std::size_t width) {
  return std::strtof(line.substr(start, width).c_str(), nullptr);
}

TEST(ProfileSessionTest, MachiningTableOfTheTypicalDesign) {
  ProfileAnswers answers;
  answers.machining = "y\n0 3 0.5\n";
  const SessionResult result = typicalDesign(answers);
  ASSERT_EQ(result.exitStatus, 0) << result.errors;
  const std::vector<std::string> expected = {
      "     0.000    0.000", "     0.500   -0.035", "     1.000   -0.103",
      "     1.500   -0.207", "     2.000   -0.354", "     2.500   -0.556",
      "     3.000   -0.841"};
  EXPECT_EQ(machiningRows(result), expected);
  // The console shows each row without its placement character.
  EXPECT_NE(result.console.find("Subreflector dimensions\n"
                                "  Diameter   Depth  \n"
                                "    0.000    0.000\n"
                                "    0.500   -0.035\n"),
            std::string::npos);
}

struct RowCountCase {
  const char* range;
  std::size_t rows;
  const char* lastDiameter;  // F10.3 text of the last row
};

// Counts are trunc((stop - start)/step + 1.3).
constexpr RowCountCase kRowCountCases[] = {
    {"0 1 0.3", 4, "     0.900"},   // 4.63
    {"0 1 0.27", 5, "     1.080"},  // 5.004: the last row beyond stop
    {"4 0 -1", 5, "     0.000"},    // descending
    {"1 0.8 1", 1, "     1.000"},   // -0.2 + 1.3
    {"0 -1 1", 0, ""},              // 0.3: the header alone
    {"0 3 0", 0, ""},               // zero step: no finite count
};

TEST(ProfileSessionTest, MachiningRowCounts) {
  for (const RowCountCase& test : kRowCountCases) {
    SCOPED_TRACE(test.range);
    ProfileAnswers answers;
    answers.machining = std::string("y\n") + test.range + "\n";
    const SessionResult result = typicalDesign(answers);
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    const std::vector<std::string> rows = machiningRows(result);
    ASSERT_EQ(rows.size(), test.rows);
    if (!rows.empty()) {
      EXPECT_EQ(rows.back().substr(0, 10), test.lastDiameter);
    }
    EXPECT_NE(result.files.content("r.txt").find(
                  "\r\n\r\n Subreflector dimensions\r\n"
                  "   Diameter   Depth  \r\n"),
              std::string::npos);
  }
}

// All four exports of one sub-design, each to its own file.
class TypicalExportsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ProfileAnswers answers;
    answers.ticraSub = "y\nts.txt\n0 3 4\n";
    answers.champSub = "yes\ncs.txt\n3\n0 2 3\n";
    answers.ticraMain = "y\ntm.txt\n0 3 4\n";
    answers.champMain = "y\ncm.txt\n1\n0 3 4\n";
    result_ = new SessionResult(typicalDesign(answers));
  }
  static void TearDownTestSuite() {
    delete result_;
    result_ = nullptr;
  }

  static std::vector<std::string> lines(const char* name) {
    return fileLines(result_->files.content(name));
  }

  static SessionResult* result_;
};

SessionResult* TypicalExportsTest::result_ = nullptr;

TEST_F(TypicalExportsTest, RunEndsNormallyWithEveryFileInCrlfLines) {
  ASSERT_EQ(result_->exitStatus, 0) << result_->errors;
  for (const char* name : {"ts.txt", "cs.txt", "tm.txt", "cm.txt"}) {
    SCOPED_TRACE(name);
    expectCrlfLines(result_->files.content(name));
    EXPECT_FALSE(result_->files.files().at(name).open);
  }
  EXPECT_EQ(result_->memory.exportFileName, "cm.txt" + std::string(64, ' '));
  EXPECT_NE(result_->console.find("Enter length units: 1 in., 2 ft., 3 mm, "
                                  "4 m 1\n"),
            std::string::npos);
}

struct TicraCase {
  const char* name;
  const char* title;
  const char* counts;
  float heights[4];
  float tolerance;  // half a unit in the last digit given
};

// Heights at radii 0, 0.5, 1, 1.5: the subreflector's above the main-vertex
// plane, the main reflector's above its parabola's vertex plane.
constexpr TicraCase kTicraCases[] = {
    {"ts.txt",
     " Displaced axis subreflector inner dia:    0.000 outer:    3.000",
     "   4   1   1",
     {9.7118f, 9.6090f, 9.3578f, 8.8712f},
     5e-5f},
    {"tm.txt",
     " Displaced axis reflector inner dia:    0.000 outer:    3.000",
     "   4   1   0",
     {0.0023065f, 0.0016291f, 0.0165767f, 0.0471493f},
     5e-8f},
};

TEST_F(TypicalExportsTest, TicraTablesOfBothReflectors) {
  const char* radii[] = {"  0.0000000000E+00", "  0.5000000000E+00",
                         "  0.1000000000E+01", "  0.1500000000E+01"};
  for (const TicraCase& test : kTicraCases) {
    SCOPED_TRACE(test.name);
    const std::vector<std::string> table = lines(test.name);
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[0], test.title);
    EXPECT_EQ(table[1], test.counts);
    for (int i = 0; i < 4; ++i) {
      const std::string& row = table[2 + i];
      ASSERT_EQ(row.size(), 36u) << row;
      EXPECT_EQ(row.substr(0, 18), radii[i]);
      // E18.10: two blanks, "0.", ten digits, the exponent.
      EXPECT_EQ(row.substr(18, 4), "  0.") << row;
      EXPECT_EQ(row.find_first_not_of("0123456789", 22), 32u) << row;
      EXPECT_NEAR(fieldValue(row, 18, 18), test.heights[i], test.tolerance);
    }
  }
}

TEST_F(TypicalExportsTest, ChampSubreflectorFileLineByLine) {
  const std::vector<std::string> file = lines("cs.txt");
  ASSERT_EQ(file.size(), 32u);
  const std::vector<std::string> head = {"z_focal_point   real_variable", "(",
                                         "  value    : 0.0", ")", ""};
  EXPECT_EQ(std::vector<std::string>(file.begin(), file.begin() + 5), head);
  const float heights[] = {9.7118f, 9.6090f, 9.3578f};  // radii 0, 0.5, 1
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    const std::size_t at = 5 + 5 * i;
    EXPECT_EQ(file[at], "zsub" + std::to_string(i + 1) + "   real_variable");
    EXPECT_EQ(file[at + 1], "(");
    ASSERT_EQ(file[at + 2].size(), 27u);
    EXPECT_EQ(file[at + 2].substr(0, 14), "   value    : ");
    EXPECT_EQ(file[at + 2].substr(23), "E+00");
    EXPECT_NEAR(fieldValue(file[at + 2], 14, 13), heights[i], 5e-5f);
    EXPECT_EQ(file[at + 3], ")");
    EXPECT_EQ(file[at + 4], "");
  }
  const std::vector<std::string> object = {
      "ring_focus_sub_reflector  spline_circ_sym_reflector",
      "(",
      R"x(  z_offset         : "ref(z_focal_point)" mm,)x",
      "  length_unit      : mm,",
      "  nodes            : table",
      "    (",
      R"x(     0.000000E+00   "ref(zsub1)")x",
      R"x(     5.000000E-01   "ref(zsub2)")x",
      R"x(     1.000000E+00   "ref(zsub3)")x",
      "    )",
      ")",
      ""};
  EXPECT_EQ(std::vector<std::string>(file.begin() + 20, file.end()), object);
}

// The CHAMP file's subreflector heights are the Ticra table's, rounded to
// seven digits: one frame for both subreflector files.
TEST_F(TypicalExportsTest, ChampAndTicraSubreflectorHeightsAgree) {
  const std::vector<std::string> ticra = lines("ts.txt");
  const std::vector<std::string> champ = lines("cs.txt");
  ASSERT_EQ(ticra.size(), 6u);
  ASSERT_EQ(champ.size(), 32u);
  for (int i = 0; i < 3; ++i) {  // radii 0, 0.5, 1 in both
    const float table = fieldValue(ticra[2 + i], 18, 18);
    EXPECT_NEAR(fieldValue(champ[7 + 5 * i], 14, 13), table,
                5e-7f * std::fabs(table));
  }
}

// The main reflector's CHAMP heights are its Ticra heights lowered by
// mainVertexToFeed (about 7.3836).
TEST_F(TypicalExportsTest, ChampMainReflectorValues) {
  const std::vector<std::string> file = lines("cm.txt");
  ASSERT_EQ(file.size(), 14u + 6u * 4u);
  const float expected[] = {-7.381341f, -7.382019f, -7.367071f, -7.336499f};
  const char* radii[] = {" 0.000000E+00", " 5.000000E-01", " 1.000000E+00",
                         " 1.500000E+00"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    const std::string name = "zmain" + std::to_string(i + 1);
    EXPECT_EQ(file[5 + 5 * i], name + "   real_variable");
    EXPECT_NEAR(fieldValue(file[7 + 5 * i], 14, 13), expected[i], 1.5e-6f);
    EXPECT_EQ(file[31 + i],
              "    " + std::string(radii[i]) + "   \"ref(" + name + ")\"");
  }
  EXPECT_EQ(file[25], "ring_focus_main_reflector  spline_circ_sym_reflector");
  EXPECT_EQ(file[27], R"x(  z_offset         : "ref(z_focal_point)" in,)x");
  EXPECT_EQ(file[28], "  length_unit      : in,");
  EXPECT_NEAR(
      fieldValue(file[7], 14, 13) + result_->memory.geometry.mainVertexToFeed,
      fieldValue(lines("tm.txt")[2], 18, 18), 1e-6f);
}

// What a range answer leaves empty keeps the value the same question got
// last time, also in a later sub-design.
TEST(ProfileSessionTest, EmptyRangeValuesKeepTheLastAnswer) {
  const std::string decline = "n\nn\nn\nn\nn\nn\n";  // exports, feed, sweep
  const SessionResult result =
      runSession(fragments::kTypicalDesign + "y\n0 3 0.5\n" + decline +
                 "3\n0.6\ny\n1,,0.5\n" + decline + "0\n0\n");
  ASSERT_EQ(result.exitStatus, 0) << result.errors;
  const std::vector<std::string> report =
      fileLines(result.files.content("r.txt"));
  std::vector<std::string> firstColumns;
  for (const std::string& line : report)
    if (line.size() == 19) firstColumns.push_back(line.substr(0, 10));
  const std::vector<std::string> expected = {
      "     0.000", "     0.500", "     1.000", "     1.500", "     2.000",
      "     2.500", "     3.000",  // first table
      "     1.000", "     1.500", "     2.000", "     2.500", "     3.000"};
  EXPECT_EQ(firstColumns, expected);
  EXPECT_FLOAT_EQ(result.memory.ranges.machiningStop, 3.0f);
}

struct OffReflectorCase {
  const char* name;
  ProfileAnswers answers;
  const char* note;  // after the range answer on the console; nullptr: none
};

const ProfileAnswers kMachining035{.machining = "y\n0 3.5 0.5\n"};
const ProfileAnswers kMachining03{.machining = "y\n0 3 0.1\n"};
const ProfileAnswers kTicraSub{.ticraSub = "y\ne.txt\n0 3 4\n"};
const ProfileAnswers kTicraMain{.ticraMain = "y\ne.txt\n0 20 5\n"};
const ProfileAnswers kChampMain{.champMain = "y\ne.txt\n4\n3 20 1000\n"};
const ProfileAnswers kChampSub{.champSub = "y\ne.txt\n4\n-1 3 5\n"};

// Rows off the reflector a table describes are pointed out on the console
// only, once, in the field the table shows diameters in; rows that the
// steps reach with rounding at an edge are on it.
const OffReflectorCase kOffReflectorCases[] = {
    {"machining past the rim", kMachining035,
     "Note: the reflector spans diameters 0.000 to 3.000; rows outside are "
     "not on it"},
    {"machining to the rim", kMachining03, nullptr},
    {"Ticra subreflector", kTicraSub, nullptr},
    {"Ticra main reflector in the shadow", kTicraMain,
     "Note: the reflector spans diameters 3.000 to 20.000; rows outside are "
     "not on it"},
    {"CHAMP main reflector", kChampMain, nullptr},
    {"CHAMP subreflector from -1", kChampSub,
     "Note: the reflector spans diameters 0.000000E+00 to 3.000000E+00; rows "
     "outside are not on it"},
};

TEST(OffReflectorNoteTest, OnePerTableOnTheConsoleOnly) {
  for (const OffReflectorCase& c : kOffReflectorCases) {
    SCOPED_TRACE(c.name);
    const SessionResult result = typicalDesign(c.answers);
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    const std::vector<std::string> console = consoleLines(result.console);
    int notes = 0;
    for (std::size_t i = 0; i < console.size(); ++i) {
      if (!console[i].starts_with("Note:")) continue;
      ++notes;
      EXPECT_EQ(console[i], c.note);
      ASSERT_GT(i, 0u);
      EXPECT_TRUE(console[i - 1].starts_with("Enter diameter  start,stop,"));
    }
    EXPECT_EQ(notes, c.note ? 1 : 0);
    for (const auto& [name, file] : result.files.files())
      EXPECT_EQ(file.content.find("Note:"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace ringfocus::testing
