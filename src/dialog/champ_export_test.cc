/*
 * Runs the two CHAMP export sections on scripted answers and compares the files they write with
 * expected lines assembled here. The helpers rebuild the blocks of such a file, and the vector +
 * joins them in file order. Case tables vary the reflector, the unit code and the point count, and
 * a last test writes 1000 points. A file of n points has 5 + 5n + 6 + n + 3 = 14 + 6n lines, which
 * is where the literal line indexes come from.
 */
#include "dialog/champ_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile_test_dialog.h"

namespace ringfocus {
namespace {

using ChampExportTest = ProfileDialogTest;

// Must stay above kReflectorCases: globals of one source file are initialized in order of
// definition, and that table copies these lines. The value line here is indented by two blanks, a
// variable's by three.
const std::vector<std::string> kFocalPoint = {"z_focal_point   real_variable",
                                              "(", "  value    : 0.0", ")", ""};

// Takes first by value, so a chain that starts with kFocalPoint appends to a copy and leaves the
// constant unchanged.
std::vector<std::string> operator+(std::vector<std::string> first,
                                   const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// A variable's five lines.
std::vector<std::string> variable(const std::string& name,
                                  const std::string& value) {
  return {name + "   real_variable", "(", "   value    : " + value, ")", ""};
}

// The reflector object: its header, the unit, the node table and the end.
std::vector<std::string> object(const std::string& header,
                                const std::string& unit,
                                const std::vector<std::string>& nodes) {
  // The unit is three characters with its leading blank, " mm" or " m ", and goes into both
  // z_offset and length_unit. Six lines precede the nodes and three follow them, the last one
  // empty.
  return std::vector<std::string>{
             header,
             "(",
             R"x(  z_offset         : "ref(z_focal_point)")x" + unit + ",",
             "  length_unit      :" + unit + ",",
             "  nodes            : table",
             "    ("} +
         nodes + std::vector<std::string>{"    )", ")", ""};
}

const std::string kSubHeader =
    "ring_focus_sub_reflector  spline_circ_sym_reflector";
const std::string kMainHeader =
    "ring_focus_main_reflector  spline_circ_sym_reflector";

// One export run and the whole file expected from it. The range 0 2 3 means diameters 0, 1 and 2,
// so the nodes stand at radii 0, 0.5 and 1; on the main reflector r = 0 gives 0.25/8 - 3 =
// -2.96875.
struct ReflectorCase {
  const char* name;
  void (*section)(Dialog&);
  const char* answers;
  std::vector<std::string> lines;
  int unitCode;
};

// Heights on the subreflector line z = 5 - r; on the main reflector the
// parabola's (r - 0.5)^2/8 lowered by mainVertexToFeed = 3.
const ReflectorCase kReflectorCases[] = {
    {"subreflector", champSubreflector, "out.ch\n3\n0 2 3\n",
     kFocalPoint + variable("zsub1", " 5.000000E+00") +
         variable("zsub2", " 4.500000E+00") +
         variable("zsub3", " 4.000000E+00") +
         object(kSubHeader, " mm",
                {R"x(     0.000000E+00   "ref(zsub1)")x",
                 R"x(     5.000000E-01   "ref(zsub2)")x",
                 R"x(     1.000000E+00   "ref(zsub3)")x"}),
     3},
    {"main reflector", champMainReflector, "out.ch\n4\n0 2 3\n",
     kFocalPoint + variable("zmain1", "-2.968750E+00") +
         variable("zmain2", "-3.000000E+00") +
         variable("zmain3", "-2.968750E+00") +
         object(kMainHeader, " m ",
                {R"x(     0.000000E+00   "ref(zmain1)")x",
                 R"x(     5.000000E-01   "ref(zmain2)")x",
                 R"x(     1.000000E+00   "ref(zmain3)")x"}),
     4},
};

TEST_F(ChampExportTest, FileDeclaresVariablesThenTheObject) {
  for (const ReflectorCase& test : kReflectorCases) {
    SCOPED_TRACE(test.name);
    // A new file system for each case, since both write to out.ch.
    files = MemoryFileSystem();
    run(test.section, test.answers);
    EXPECT_EQ(files.content("out.ch"), crlfLines(test.lines));
    EXPECT_EQ(memory.lengthUnitCode, test.unitCode);
    // The name is kept padded with blanks to 70 characters: the 6 of out.ch and 64 more.
    EXPECT_EQ(memory.exportFileName, "out.ch" + std::string(64, ' '));
  }
}

struct UnitCase {
  const char* codes;  // answers to the unit question, the last one valid
  // How often the question comes back: 7, 0, the slash and -1 make 4.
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
    // The memory outlives a case, so without this reset the slash could keep the valid code 2 of
    // the case before.
    memory.lengthUnitCode = 0;
    // Typed: an unknown code is asked again.
    run(champSubreflector, std::string("u.ch\n") + test.codes + "\n0 2 3\n",
        From::kTerminal);
    std::size_t refusals = 0;
    // A match starts with the end of one prompt and ends with the whole next prompt, so refusals
    // in a row overlap in "4 m ". The search therefore moves on by one character; skipping the
    // whole match would miss the next refusal.
    for (std::size_t at = 0;
         (at = shown.find("4 m Unit code must be 1, 2, 3 or 4\nEnter length "
                          "units: 1 in., 2 ft., 3 mm, 4 m ",
                          at)) != std::string::npos;
         ++at)
      ++refusals;
    EXPECT_EQ(refusals, static_cast<std::size_t>(test.refusals)) << shown;
    const std::vector<std::string> written = lines("u.ch");
    // Three points give 14 + 6 * 3 = 32 lines. The unit is at index 5 + 3 * 5 + 3 = 23 and the
    // first height at 5 + 2 = 7.
    ASSERT_EQ(written.size(), 32u);
    EXPECT_EQ(written[23], test.unitLine);
    // The same height under inches, feet and metres shows that the unit converts nothing.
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
     variable("zsub1", " 3.500000E+00"),
     {R"x(     1.500000E+00   "ref(zsub1)")x"}},
    {"3 7 0", {}, {}},
    {"3 7 -2147483648", {}, {}},
};

TEST_F(ChampExportTest, PointCountDecidesVariablesAndNodes) {
  for (const CountCase& test : kCountCases) {
    SCOPED_TRACE(test.range);
    files = MemoryFileSystem();
    run(champSubreflector, std::string("n.ch\n3\n") + test.range + "\n");
    EXPECT_EQ(lines("n.ch"), kFocalPoint + test.variables +
                                 object(kSubHeader, " mm", test.nodes));
  }
}

// Past the 999th point the index simply grows a digit: nothing is dropped
// and the surface reaches the stop diameter.
TEST_F(ChampExportTest, ThousandPointsAreAllWritten) {
  run(champSubreflector, "big.ch\n3\n0 2 1000\n");
  const std::vector<std::string> written = lines("big.ch");
  ASSERT_EQ(written.size(), 14u + 6u * 1000u);
  // Skips the focal point, 1000 variables of five lines and the six lines that open the object.
  const std::size_t firstNode = 5 + 5 * 1000 + 6;
  for (int i = 1; i <= 1000; ++i) {
    const std::string name = "zsub" + std::to_string(i);
    ASSERT_EQ(written[5 + 5 * (i - 1)], name + "   real_variable") << i;
    const std::string& node = written[firstNode + (i - 1)];
    // The radius fills the first 17 characters; only the reference after it is compared, to show
    // that node i names variable i.
    ASSERT_EQ(node.substr(17), "   \"ref(" + name + ")\"") << i;
  }
  EXPECT_EQ(written[5 + 5 * 999 + 2], "   value    :  4.000000E+00");
  EXPECT_EQ(written[firstNode + 999],
            R"x(     1.000000E+00   "ref(zsub1000)")x");
  // The table closes right after node 1000, so no extra node follows.
  EXPECT_EQ(written[firstNode + 1000], "    )");
}

}  // namespace
}  // namespace ringfocus
