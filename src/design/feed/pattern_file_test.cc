/*
 * Runs whole pattern texts through readPatternFile and checks both outcomes. Refusals come from a
 * table that pairs each text with the line and message it must give. Accepted texts are checked
 * through the feed table they produce.
 */
#include "design/feed/pattern_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace ringfocus {
namespace {

// The message is a fragment sought anywhere in the fault's text, so the wording around it may
// change.
struct PatternCase {
  const char* name;
  const char* text;
  long line;
  const char* message;
};

const PatternCase kPatternCases[] = {
    {"one field", "0\n", 1, "a row must be"},
    {"four fields", "0, 0, 0, 0\n", 1, "a row must be"},
    {"not a number", "0, 0\n10, x\n", 2, "a row must be"},
    {"nan level", "0, 0\n10, nan\n", 2, "a row must be"},
    {"first angle not 0", "5, 0\n180, -70\n", 1, "first angle"},
    {"angles not rising", "0, 0\n10, -1\n10, -2\n180, -70\n", 3, "rise"},
    {"beyond 180", "0, 0\n190, -70\n", 2, "beyond 180"},
    {"one row", "# only\n0, 0\n", 2, "too short"},
    {"attenuations", "0 0\n30 2\n90 12\n180 40\n", 3, "attenuations"},
    {"attenuations, two planes", "0 0 0\n30 1 4\n180 40 45\n", 2,
     "attenuations"},
    {"two planes then one", "0, 0, 0\n90, -10\n180, -70, -70\n", 2,
     "as many levels as the first"},
    {"one plane then two", "0, 0\n90, -10, -12\n180, -70\n", 2,
     "as many levels as the first"},
    {"stops short", "0, 0\n30, -3\n60, -20\n", 3, "stops short"},
    // What fixes the file is said, not only what is wrong.
    {"spreadsheet header", "angle,E,H\n0, 0, 0\n180, -70, -70\n", 1,
     "must start with # to be a comment"},
    {"measured to 90 degrees", "0, 0\n45, -12\n90, -35\n", 3,
     "ends at 90 degrees at -35 dB from the peak; add rows out to 180"},
    {"level overflow", "0, 0\n90, -1e300\n180, -70\n", 2, "1000 dB"},
};

TEST(PatternFileTest, RefusesEachMalformedTable) {
  for (const PatternCase& c : kPatternCases) {
    SCOPED_TRACE(c.name);
    const auto read = readPatternFile(c.text);
    const auto* fault = std::get_if<PatternFileFault>(&read);
    // Ends the whole test, since fault is dereferenced next; the cases after an accepted one are
    // then not run.
    ASSERT_NE(fault, nullptr) << "accepted";
    EXPECT_EQ(fault->line, c.line) << fault->what;
    EXPECT_NE(fault->what.find(c.message), std::string::npos) << fault->what;
  }
}

// The last level, -61 dB, is 64 dB below the 3 dB peak, which lets the table end at 80 degrees.
// Amplitudes are relative to that peak, hence exactly 1 on the axis.
TEST(PatternFileTest, AcceptsATableThatEndsBelowTheFloor) {
  const auto read = readPatternFile("0 3\n40 -20\n80 -61\n");
  ASSERT_TRUE(std::holds_alternative<FeedPattern>(read));
  const FeedTable& t = *std::get<FeedPattern>(read).table();
  EXPECT_EQ(t.givenRows(), 3u);
  EXPECT_EQ(t.peakDb(), 3.0);
  EXPECT_EQ(t.largestLevelDb(), 3.0);
  EXPECT_EQ(t.amplitude(0), 1.0f);
  // Nothing is radiated beyond the last row.
  EXPECT_EQ(t.amplitude(static_cast<float>(std::numbers::pi)), 0.0f);
  EXPECT_NEAR(t.spilloverDb(static_cast<float>(80 * std::numbers::pi / 180)),
              0.0, 1e-6);
}

// A byte-order mark, comments after the numbers, CR-LF line ends and
// every separator give the same table as the plain file.
TEST(PatternFileTest, TakesMarksCommentsAndSeparators) {
  const char* plain = "0 0\n30 -3\n90 -20\n180 -70\n";
  // The last hex escape ends at the '#'; a hex digit put directly after it would be read as part
  // of the escape.
  const char* dressed =
      "\xEF\xBB\xBF# horn, E-plane\r\n0,0 # peak\r\n30;-3\r\n"
      "  90\t-20\t# edge\r\n\r\n180 , -70\r\n";
  const auto a = readPatternFile(plain);
  const auto b = readPatternFile(dressed);
  ASSERT_TRUE(std::holds_alternative<FeedPattern>(a));
  // The streamed std::get runs only on failure; on success it would throw, as b then holds no
  // fault.
  ASSERT_TRUE(std::holds_alternative<FeedPattern>(b))
      << std::get<PatternFileFault>(b).what;
  const FeedTable& ta = *std::get<FeedPattern>(a).table();
  const FeedTable& tb = *std::get<FeedPattern>(b).table();
  ASSERT_EQ(tb.givenRows(), 4u);
  // 15, 60 and 135 degrees fall between rows, so the values between the given ones are compared as
  // well.
  for (double deg : {0.0, 15.0, 30.0, 60.0, 90.0, 135.0}) {
    const float theta = static_cast<float>(deg * std::numbers::pi / 180);
    EXPECT_EQ(ta.amplitude(theta), tb.amplitude(theta)) << deg;
  }
}

}  // namespace
}  // namespace ringfocus
