#include "dialog/machining_table.h"

#include <gtest/gtest.h>

#include "io/fatal.h"
#include "profile_test_dialog.h"

namespace ringfocus {
namespace {

using MachiningTableTest = ProfileDialogTest;

// On the line z = 5 - r with its top at 5 the depth is minus the radius, so
// a depth taken at the diameter instead would show.
TEST_F(MachiningTableTest, WritesHeaderAndOneRowPerDiameter) {
  run(machiningTable, "0 3 1\n");
  EXPECT_EQ(files.content(kReport),
            crlfLines({"", " Subreflector dimensions", "   Diameter   Depth  ",
                       "     0.000    0.000", "     1.000   -0.500",
                       "     2.000   -1.000", "     3.000   -1.500"}));
  EXPECT_NE(shown.find("Subreflector dimensions\n  Diameter   Depth  \n"
                       "    0.000    0.000\n    1.000   -0.500\n"),
            std::string::npos)
      << shown;
}

// A report that fills up, and writes each line as it comes, shows which
// destination each line reaches first: the header goes to the report before
// the console, a row to the console before the report.
struct OrderCase {
  const char* name;
  std::size_t reportCapacity;
  bool headerShown;
  bool firstRowShown;
};

constexpr OrderCase kOrderCases[] = {
    {"header fails in the report", 0, false, false},
    {"first row fails in the report", 2 + 26 + 23, true, true},
};

TEST_F(MachiningTableTest, HeaderGoesToReportFirstRowsToConsoleFirst) {
  for (const OrderCase& test : kOrderCases) {
    SCOPED_TRACE(test.name);
    files = MemoryFileSystem();
    files.setPendingLimit(1);
    files.limitSize(kReport, test.reportCapacity);
    EXPECT_THROW(run(machiningTable, "0 3 1\n"), FatalFault);
    EXPECT_EQ(shown.find("Subreflector dimensions") != std::string::npos,
              test.headerShown);
    EXPECT_EQ(shown.find("0.000    0.000") != std::string::npos,
              test.firstRowShown);
    EXPECT_EQ(shown.find("1.000"), std::string::npos);
  }
}

// Ranges of more than a million rows are refused and the range asked again,
// however the count overflows.
TEST_F(MachiningTableTest, RangeOfTooManyRowsIsAskedAgainAtATerminal) {
  for (const char* range : {"0 1000000 1", "0 1 1e-30", "-3e38 3e38 1"}) {
    SCOPED_TRACE(range);
    files = MemoryFileSystem();
    run(machiningTable, std::string(range) + "\n0 1 0.5\n", From::kTerminal);
    EXPECT_NE(shown.find("Enter diameter  start,stop,step At most 1000000 "
                         "rows\nEnter diameter  start,stop,step "),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("At most"), shown.rfind("At most")) << "asked twice";
    EXPECT_EQ(files.content(kReport).find("At most"), std::string::npos);
    EXPECT_NE(files.content(kReport).find("     1.000   -0.500\r\n"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace ringfocus
