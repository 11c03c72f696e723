/*
 * Checks layouts in both directions: tables of notations and values are rendered and compared with
 * the expected lines, and rendered lines are scanned back into fields. A recording sink stands in
 * for console and files and marks open lines, so one comparison of string lists covers both text
 * and line ending. Misuse is covered by death tests, whose outcome depends on whether assertions
 * are compiled in.
 */
#include "io/layout.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ringfocus {
namespace {

// Records what a write hands over, open lines marked.
class RecordingSink : public LineSink {
 public:
  void line(std::string_view text) override { lines.emplace_back(text); }
  void openLine(std::string_view text) override {
    // The mark tells an open line from a finished one with the same text.
    lines.emplace_back(std::string(text) + "<open>");
  }
  // Owned copies, since the views handed over point into a buffer that render() reuses for the
  // next line.
  std::vector<std::string> lines;
};

struct LayoutCase {
  const char* notation;
  // Fewer values than fields is a valid case and shows where the output stops.
  std::vector<FieldValue> values;
  std::vector<std::string> expected;  // "<open>" marks a line left open
};

// Expected lines are spelled out to the last blank, because widths are part of what is tested. In
// the first case 1.5 fills ten columns and 2.25 nine; the third field has no value, so its 17
// columns are absent rather than blank.
const LayoutCase kLayoutCases[] = {
    // machining row given two values: nothing after the second field
    {"F10.3, F9.3, F17.3", {1.5f, 2.25f}, {"     1.500    2.250"}},
    // text after the last value is written
    {R"(" Directivity:         ", F9.2, " dB without diffraction loss")",
     {52.3f},
     {" Directivity:             52.30 dB without diffraction loss"}},
    // the slash before the field without value has started a new line
    {R"(" Axis", /, F9.3)", {}, {" Axis", ""}},
    {R"(" Axis", F9.3, /, F9.3)", {1.0f}, {" Axis    1.000", ""}},
    {R"(/, " Subreflector dimensions", /, "   Diameter   Depth  ")",
     {},
     {"", " Subreflector dimensions", "   Diameter   Depth  "}},
    {R"(" Main diameter:       ", F9.3, A3, /, " Frequency (GHz):     ", F9.4)",
     {20.0f, " m ", 12.5f},
     {" Main diameter:          20.000 m ", " Frequency (GHz):       12.5000"}},
    // literals before the field without value are carried out
    {R"(" Main diameter:       ", F9.3, A3, /, " Frequency (GHz):     ", F9.4)",
     {20.0f, " m "},
     {" Main diameter:          20.000 m ", " Frequency (GHz):     "}},
    // CHAMP node row
    {R"-(4X, 1PE13.6, 3X, '"ref(zsub', I3, ')"')-",
     {0.5f, 123},
     {R"-(     5.000000E-01   "ref(zsub123)")-"}},
    {R"("   value    : ", 1PE13.6)", {-0.25f}, {"   value    : -2.500000E-01"}},
    // loss-sweep row whose first value fills its field
    {"F8.2, F11.3, F12.3, F10.3",
     {12345.678f, -0.02f, -1.6f, -1.62f},
     {"12345.68     -0.020      -1.600    -1.620"}},
    // Ticra rows and header
    {"2E18.10", {1.0f, -1.0f}, {"  0.1000000000E+01 -0.1000000000E+01"}},
    {"3I4", {201, 1, 0}, {" 201   1   0"}},
    {"3I4", {201, 1}, {" 201   1"}},
    {"1P2E13.6", {1.5f, 2.5f}, {" 1.500000E+00 2.500000E+00"}},
    // prompts
    {R"(" Enter output file ", $)", {}, {" Enter output file <open>"}},
    {R"(" Enter output file "$)", {}, {" Enter output file <open>"}},
    {R"(" Subreflector subtended angle: ", F8.3, /,
        " Enter beamwidth, level (dB) ", $)",
     {62.5f},
     {" Subreflector subtended angle:   62.500",
      " Enter beamwidth, level (dB) <open>"}},
    {R"(" Level", I3, $)", {7}, {" Level  7<open>"}},
    {R"(" Level", I3, $)", {}, {" Level"}},  // stopped: finished, not open
    {R"(/ $)", {}, {"", "<open>"}},
    // slashes and empty layouts
    {R"(" a", /)", {}, {" a", ""}},
    {"/", {}, {"", ""}},
    {"//", {}, {"", "", ""}},
    {"", {}, {""}},
    {"F9.3", {}, {""}},
    // notation details: quotes, commas around slashes, blanks, nX
    {R"('it''s', " say ""hi""", '"')", {}, {R"(it's say "hi"")"}},
    {R"(" a"/" b")", {}, {" a", " b"}},
    {R"(" a",/," b")", {}, {" a", " b"}},
    {"F 9 . 3 , 2 I 3", {1.0f, 1, 2}, {"    1.000  1  2"}},
    {"2X, 'a', 3X", {}, {"  a   "}},
    {"'a', 1X, '', 'b'", {}, {"a b"}},
};

TEST(Layout, Lines) {
  for (const LayoutCase& c : kLayoutCases) {
    // Names the notation in a failure message, as all cases share the same expectation.
    SCOPED_TRACE(c.notation);
    RecordingSink sink;
    Layout(c.notation).render(c.values, sink);
    EXPECT_EQ(sink.lines, c.expected);
  }
}

TEST(Layout, RenderIntoVector) {
  const Layout prompt(R"(" Angle", F6.1, /, " Enter ", $)");
  // The line already present shows that render() appends and does not clear the vector.
  std::vector<std::string> lines = {"kept"};
  std::vector<FieldValue> values = {30.0f};
  EXPECT_TRUE(prompt.render(values, lines));
  EXPECT_EQ(lines,
            (std::vector<std::string>{"kept", " Angle  30.0", " Enter "}));

  lines.clear();
  // Without values, output stops at F6.1: " Angle" is finished as a line, the slash and the second
  // line are not reached, and the result is false although the layout ends in $.
  EXPECT_FALSE(prompt.render({}, lines));  // stopped before the $
  EXPECT_EQ(lines, std::vector<std::string>{" Angle"});
}

TEST(Layout, WriteHandsLinesToTheSink) {
  // Parsed once and used for two rows, the second of which lacks its last value and so ends after
  // ten columns.
  static const Layout kRow("F10.3, F9.3");
  RecordingSink sink;
  writeLayout(sink, kRow, {1.0f, -2.0f});
  writeLayout(sink, kRow, {3.0f});
  writeLayout(sink, Layout(R"(" Enter output file ", $)"));
  EXPECT_EQ(sink.lines,
            (std::vector<std::string>{"     1.000   -2.000", "     3.000",
                                      " Enter output file <open>"}));
}

TEST(Layout, LongLines) {
  // Lines longer than the renderer's own buffer.
  std::string notation = "'" + std::string(300, 'x') + "', 250X, F255.3";
  // The line has 300 + 250 + 255 = 805 characters, against 256 in the local buffer. Of the last
  // field's 255 columns, 1.000 takes five, which leaves 250 blanks beside the 250 from the X item.
  RecordingSink sink;
  writeLayout(sink, Layout(notation), {1.0f});
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0],
            std::string(300, 'x') + std::string(250 + 250, ' ') + "1.000");
}

TEST(Layout, MalformedNotationThrows) {
  // Covers numbers out of range (F256.3, 0X), digits that do not fit the width (F9.9), missing or
  // stray commas, a misplaced $, and counts or scales before something that takes none. In 1P,
  // E13.6 the comma is at fault: the E must follow the P directly.
  const char* kMalformed[] = {
      "F9",        "F9.",       "F.3",      "F9.9",   "F0.0",     "F256.3",
      "E9.0",      "I3.2",      "A",        "A3.1",   "Q3",       "f9.3",
      "0I3",       "0X",        "X",        "256X",   "'abc",     R"("abc')",
      "F9.3 F9.3", "'a' 'b'",   "F9.3,,I3", ",F9.3",  "F9.3,",    "$",
      "$, F9.3",   "F9.3 $ I3", "2P E13.6", "1PF9.3", "1P",       "1P, E13.6",
      "2'a'",      "2/",        "(F9.3)",   "I3 'a'", "1P0E13.6",
  };
  for (const char* notation : kMalformed) {
    SCOPED_TRACE(notation);
    // Braces are needed: as a statement, Layout(notation) would declare a variable called notation
    // instead of constructing from it.
    EXPECT_THROW(Layout{notation}, std::invalid_argument);
  }
}

TEST(LayoutDeathTest, WrongValueKind) {
  const Layout fixed("F5.2");
  RecordingSink sink;
  // With assertions on, the statement runs in a child process that must die, so this sink stays
  // empty. With NDEBUG it runs in place and the sink receives the line.
  EXPECT_DEBUG_DEATH(fixed.render(std::vector<FieldValue>{"text"}, sink),
                     "wrong kind");
  EXPECT_DEBUG_DEATH(writeLayout(sink, Layout("I3"), {1.0f}), "wrong kind");
  EXPECT_DEBUG_DEATH(writeLayout(sink, Layout("A3"), {1}), "wrong kind");
  EXPECT_DEBUG_DEATH(writeLayout(sink, Layout("I3"), {1, 2}), "more values");
#ifdef NDEBUG
  // The four statements above in order: asterisks as wide as F5.2, I3 and A3, then the first of
  // two values for I3 with the surplus one dropped.
  EXPECT_EQ(sink.lines,
            (std::vector<std::string>{"*****", "***", "***", "  1"}));
#endif
}

// Lines the layouts of the report write, read back.
struct ScanCase {
  const char* notation;
  std::vector<FieldValue> values;
  std::vector<std::string> fields;  // what scan cuts from the rendered line
};

// Each case must render to exactly one line, with a value for every field. The largest float does
// not fit F10.3 and shows as ten asterisks, which scan() still returns as a field. Literals and nX
// blanks leave no entry, so a heading gives an empty list, which differs from no match.
const ScanCase kScanCases[] = {
    {R"(" Axis offset d:             ", F9.5)", {0.27168f}, {"  0.27168"}},
    {R"(" Feed Beamwidth: ", F8.2, " Level (dB): ", F8.2)",
     {60.0f, -10.0f},
     {"   60.00", "  -10.00"}},
    {R"(" Main diameter:       ", F9.3, A3)",
     {20.0f, " m "},
     {"   20.000", " m "}},
    {R"(" Directivity:         ", F9.2, " dB without diffraction loss")",
     {52.3f},
     {"    52.30"}},
    {"F8.2, F11.3, F12.3, F10.3",
     {12345.678f, -0.02f, -1.6f, std::numeric_limits<float>::max()},
     {"12345.68", "     -0.020", "      -1.600", "**********"}},
    {R"-(4X, 1PE13.6, 3X, '"ref(zsub', I3, ')"')-",
     {0.5f, 123},
     {" 5.000000E-01", "123"}},
    {R"("   Diameter   Depth  ")", {}, {}},
    {"", {}, {}},
};

TEST(LayoutScan, GivesBackTheRenderedFields) {
  for (const ScanCase& c : kScanCases) {
    SCOPED_TRACE(c.notation);
    const Layout layout(c.notation);
    std::vector<std::string> lines;
    layout.render(c.values, lines);
    // Must stop the test on failure, since lines[0] is read next; the same goes for the check
    // before `fields` is dereferenced.
    ASSERT_EQ(lines.size(), 1u);
    const auto fields = layout.scan(lines[0]);
    ASSERT_TRUE(fields.has_value());
    // The fields are views into lines[0]; they are copied into strings to compare them with the
    // expected ones.
    EXPECT_EQ(std::vector<std::string>(fields->begin(), fields->end()),
              c.fields);
  }
}

TEST(LayoutScan, RefusesLinesThatDoNotMatch) {
  const Layout feed(R"(" Feed Beamwidth: ", F8.2, " Level (dB): ", F8.2)");
  const Layout heading(R"("   Diameter   Depth  ")");
  struct Case {
    const Layout* layout;
    const char* line;
    bool matches;
  };
  // A matching feed line has 17 + 8 + 13 + 8 = 46 characters. With 45 the last field finds too
  // little left; with 47 every item matches but one character remains, which fails the final
  // length check.
  const Case kCases[] = {
      {&feed, " Feed Beamwidth:    60.00 Level (dB):   -10.00", true},
      {&feed, " Feed beamwidth:    60.00 Level (dB):   -10.00", false},
      {&feed, " Feed Beamwidth:    60.00 Level (dB)    -10.00", false},
      {&feed, " Feed Beamwidth:    60.00 Level (dB):   -10.0", false},
      {&feed, " Feed Beamwidth:    60.00 Level (dB):   -10.00 ", false},
      {&feed, " Feed Beamwidth:    60.00", false},
      {&feed, "", false},
      // field contents are the reader's business, not the layout's
      {&feed, " Feed Beamwidth: xxxxxxxx Level (dB): yyyyyyyy", true},
      {&heading, "   Diameter   Depth  ", true},
      {&heading, "   Diameter   Depth", false},  // trailing blanks stripped
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.layout->scan(c.line).has_value(), c.matches);
  }
}

TEST(LayoutScanDeathTest, TakesOneLineLayouts) {
  // The line must match up to the slash, as scan() meets the slash while walking the items; a
  // mismatch before it would return without asserting. The $ in the next case is checked before
  // the line is looked at.
  EXPECT_DEBUG_DEATH(Layout(R"(" a", /, F9.3)").scan(" a"), "one-line");
  EXPECT_DEBUG_DEATH(Layout(R"(" a", $)").scan(" a"), "one-line");
}

}  // namespace
}  // namespace ringfocus
