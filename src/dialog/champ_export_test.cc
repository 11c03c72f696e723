#include "dialog/champ_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile_test_dialog.h"

namespace ringfocus {
namespace {

using ChampExportTest = ProfileDialogTest;

const std::vector<std::string> kFocalPoint = {"z_focal_point   real_variable",
                                              "(", "  value    : 0.0", ")", ""};

std::vector<std::string> operator+(std::vector<std::string> first,
                                   const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Heights on the subreflector line z = 5 - r.
TEST_F(ChampExportTest, SubreflectorFileDeclaresVariablesThenTheObject) {
  run(champSubreflector, "y\nsub.ch\n3\n0 2 3\n");
  EXPECT_EQ(files.content("sub.ch"),
            crlfLines(kFocalPoint +
                      std::vector<std::string>{
                          "zsub1   real_variable",
                          "(",
                          "   value    :  5.000000E+00",
                          ")",
                          "",
                          "zsub2   real_variable",
                          "(",
                          "   value    :  4.500000E+00",
                          ")",
                          "",
                          "zsub3   real_variable",
                          "(",
                          "   value    :  4.000000E+00",
                          ")",
                          "",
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
                          "",
                      }));
  EXPECT_EQ(state.lengthUnitCode, 3);
  EXPECT_EQ(state.exportFileName, "sub.ch" + std::string(64, ' '));
}

// Parabola heights (r - 0.5)^2/8 lowered by mainVertexToFeed = 3.
TEST_F(ChampExportTest, MainReflectorHeightsAreLoweredByMainVertexToFeed) {
  run(champMainReflector, "y\nmain.ch\n4\n0 2 3\n");
  const std::vector<std::string> written = lines("main.ch");
  ASSERT_EQ(written.size(), 32u);
  EXPECT_EQ(written[5], "zmain1   real_variable");
  EXPECT_EQ(written[7], "   value    : -2.968750E+00");
  EXPECT_EQ(written[12], "   value    : -3.000000E+00");
  EXPECT_EQ(written[17], "   value    : -2.968750E+00");
  EXPECT_EQ(written[20],
            "ring_focus_main_reflector  spline_circ_sym_reflector");
  EXPECT_EQ(written[22], R"x(  z_offset         : "ref(z_focal_point)" m ,)x");
  EXPECT_EQ(written[23], "  length_unit      : m ,");
  EXPECT_EQ(written[28], R"x(     1.000000E+00   "ref(zmain3)")x");
}

struct UnitCase {
  const char* codes;  // answers to the unit question, the last one valid
  int refusals;
  const char* unitLine;
};

// A code that names no label is refused and asked again; a slash keeps the
// code from before, zero at first.
constexpr UnitCase kUnitCases[] = {
    {"1", 0, "  length_unit      : in,"},
    {"2", 0, "  length_unit      : ft,"},
    {"7\n0\n/\n-1\n2", 4, "  length_unit      : ft,"},
    {"5\n4", 1, "  length_unit      : m ,"},
};

TEST_F(ChampExportTest, UnitCodeSelectsOnlyTheLabel) {
  for (const UnitCase& test : kUnitCases) {
    SCOPED_TRACE(test.codes);
    files = MemoryFileSystem();
    state.lengthUnitCode = 0;
    run(champSubreflector, std::string("y\nu.ch\n") + test.codes + "\n0 2 3\n");
    std::size_t refusals = 0;
    for (std::size_t at = 0;
         (at = shown.find("\nUnit code must be 1, 2, 3 or 4\nEnter length "
                          "units: 1 in., 2 ft., 3 mm, 4 m ",
                          at)) != std::string::npos;
         ++at)
      ++refusals;
    EXPECT_EQ(refusals, static_cast<std::size_t>(test.refusals)) << shown;
    const std::vector<std::string> written = lines("u.ch");
    ASSERT_EQ(written.size(), 32u);
    EXPECT_EQ(written[23], test.unitLine);
    EXPECT_EQ(written[7], "   value    :  5.000000E+00");
  }
}

struct CountCase {
  const char* range;
  std::vector<std::string> variables;
  std::vector<std::string> nodes;
};

// One point lies at the start diameter; none leaves an empty node table.
const CountCase kCountCases[] = {
    {"3 7 1",
     {"zsub1   real_variable", "(", "   value    :  3.500000E+00", ")", ""},
     {R"x(     1.500000E+00   "ref(zsub1)")x"}},
    {"3 7 0", {}, {}},
    {"3 7 -2147483648", {}, {}},
};

TEST_F(ChampExportTest, PointCountDecidesVariablesAndNodes) {
  const std::vector<std::string> objectHeader = {
      "ring_focus_sub_reflector  spline_circ_sym_reflector",
      "(",
      R"x(  z_offset         : "ref(z_focal_point)" mm,)x",
      "  length_unit      : mm,",
      "  nodes            : table",
      "    ("};
  const std::vector<std::string> closing = {"    )", ")", ""};
  for (const CountCase& test : kCountCases) {
    SCOPED_TRACE(test.range);
    files = MemoryFileSystem();
    run(champSubreflector, std::string("y\nn.ch\n3\n") + test.range + "\n");
    EXPECT_EQ(lines("n.ch"), kFocalPoint + test.variables + objectHeader +
                                 test.nodes + closing);
  }
}

// Past the 999th point the index simply grows a digit: nothing is dropped
// and the surface reaches the stop diameter.
TEST_F(ChampExportTest, ThousandPointsAreAllWritten) {
  run(champSubreflector, "y\nbig.ch\n3\n0 2 1000\n");
  const std::vector<std::string> written = lines("big.ch");
  ASSERT_EQ(written.size(), 14u + 6u * 1000u);
  const std::size_t firstNode = 5 + 5 * 1000 + 6;
  for (int i = 1; i <= 1000; ++i) {
    const std::string name = "zsub" + std::to_string(i);
    ASSERT_EQ(written[5 + 5 * (i - 1)], name + "   real_variable") << i;
    const std::string& node = written[firstNode + (i - 1)];
    ASSERT_EQ(node.substr(17), "   \"ref(" + name + ")\"") << i;
  }
  EXPECT_EQ(written[5 + 5 * 999 + 2], "   value    :  4.000000E+00");
  EXPECT_EQ(written[firstNode + 999],
            R"x(     1.000000E+00   "ref(zsub1000)")x");
  EXPECT_EQ(written[firstNode + 1000], "    )");
}

}  // namespace
}  // namespace ringfocus
