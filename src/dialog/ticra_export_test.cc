#include "dialog/ticra_export.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "io/fatal.h"
#include "profile_test_dialog.h"

namespace ringfocus {
namespace {

using TicraExportTest = ProfileDialogTest;

struct ReflectorCase {
  const char* name;
  void (*section)(Dialog&);
  const char* answers;
  const char* file;
  std::vector<std::string> lines;
};

// Expected texts are the E18.10 renderings of the exact heights: 5 - r on
// the subreflector line, (r - 0.5)^2/8 on the parabola (heights from the
// plane through its vertex). The third count is 1 for the subreflector, 0
// for the main reflector.
const ReflectorCase kReflectorCases[] = {
    {"subreflector",
     ticraSubreflector,
     "sub.txt\n0 4 5\n",
     "sub.txt",
     {" Displaced axis subreflector inner dia:    0.000 outer:    4.000",
      "   5   1   1", "  0.0000000000E+00  0.5000000000E+01",
      "  0.5000000000E+00  0.4500000000E+01",
      "  0.1000000000E+01  0.4000000000E+01",
      "  0.1500000000E+01  0.3500000000E+01",
      "  0.2000000000E+01  0.3000000000E+01"}},
    {"main reflector",
     ticraMainReflector,
     "main.txt\n0 4 5\n",
     "main.txt",
     {" Displaced axis reflector inner dia:    0.000 outer:    4.000",
      "   5   1   0", "  0.0000000000E+00  0.3125000000E-01",
      "  0.5000000000E+00  0.0000000000E+00",
      "  0.1000000000E+01  0.3125000000E-01",
      "  0.1500000000E+01  0.1250000000E+00",
      "  0.2000000000E+01  0.2812500000E+00"}},
};

TEST_F(TicraExportTest, FileHoldsTitleCountsAndRadiusHeightPairs) {
  for (const ReflectorCase& test : kReflectorCases) {
    SCOPED_TRACE(test.name);
    files = MemoryFileSystem();
    run(test.section, test.answers);
    EXPECT_EQ(files.content(test.file), crlfLines(test.lines));
    EXPECT_EQ(memory.exportFileName,
              test.file + std::string(70 - std::strlen(test.file), ' '));
    EXPECT_EQ(files.content(kReport), "");
  }
}

struct CountCase {
  const char* range;
  std::vector<std::string> lines;  // after the title line
};

// One point lies at the start diameter; no points leave lines 1 and 2.
const CountCase kCountCases[] = {
    {"3 7 1", {"   1   1   1", "  0.1500000000E+01  0.3500000000E+01"}},
    {"3 7 0", {"   0   1   1"}},
    {"3 7 -3", {"  -3   1   1"}},
    {"3 7 -2147483648", {"****   1   1"}},
    {"7 3 3",  // descending: rows in decreasing radius
     {"   3   1   1", "  0.3500000000E+01  0.1500000000E+01",
      "  0.2500000000E+01  0.2500000000E+01",
      "  0.1500000000E+01  0.3500000000E+01"}},
};

TEST_F(TicraExportTest, PointCountDecidesTheRows) {
  for (const CountCase& test : kCountCases) {
    SCOPED_TRACE(test.range);
    files = MemoryFileSystem();
    run(ticraSubreflector, std::string("t.txt\n") + test.range + "\n");
    std::vector<std::string> written = lines("t.txt");
    ASSERT_FALSE(written.empty());
    written.erase(written.begin());
    EXPECT_EQ(written, test.lines);
  }
}

TEST_F(TicraExportTest, CountAboveAMillionIsAskedAgainAtATerminal) {
  run(ticraSubreflector, "t.txt\n0 4 1000001\n0 4 2\n", From::kTerminal);
  EXPECT_NE(shown.find("Enter diameter  start,stop,# At most 1000000 rows\n"
                       "Enter diameter  start,stop,# "),
            std::string::npos)
      << shown;
  EXPECT_EQ(lines("t.txt").size(), 4u);
}

// The file is opened as soon as it is named, before the range is asked.
TEST_F(TicraExportTest, FileIsOpenedBeforeTheRange) {
  files.refuseOpen("t.txt", "file not found");
  EXPECT_THROW(run(ticraSubreflector, "t.txt\n0 4 5\n"), FatalFault);
  EXPECT_EQ(shown.find("Enter diameter"), std::string::npos);

  files = MemoryFileSystem();
  EXPECT_THROW(run(ticraSubreflector, "t.txt\n"), FatalFault);
  EXPECT_TRUE(files.exists("t.txt"));
  EXPECT_FALSE(files.files().at("t.txt").open) << "closed by the fault";
}

}  // namespace
}  // namespace ringfocus
