#include "io/console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "io/fatal.h"
#include "io/memory_files.h"

namespace ringfocus {
namespace {

struct PlacementCase {
  const char* name;
  std::vector<std::string> lines;
  const char* shown;
};

// What the display shows for lines whose first character places them.
const PlacementCase kPlacementCases[] = {
    {"blank starts a new line", {" one", " two"}, "one\ntwo\n"},
    {"zero puts an empty line first", {" one", "0two"}, "one\n\ntwo\n"},
    {"one starts a new page", {" one", "1two"}, "one\n\ftwo\n"},
    {"plus overprints the current line", {" one", "+two"}, "one\rtwo\n"},
    {"any other character counts as blank", {" one", "xtwo"}, "one\ntwo\n"},
    {"an empty line shows empty", {" one", "", " two"}, "one\n\ntwo\n"},
    {"a leading digit 1 of a full field starts a new page",
     {"12345.68     -0.018"},
     "\f2345.68     -0.018\n"},
};

TEST(ConsoleTest, PlacementCharacterDecidesWhereALineGoes) {
  for (const PlacementCase& test : kPlacementCases) {
    SCOPED_TRACE(test.name);
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out, false);
    for (const std::string& text : test.lines) console.line(text);
    console.finish();
    EXPECT_EQ(out.str(), test.shown);
  }
}

TEST(ConsoleTest, AnswerEndsThePromptLineWithoutAnEmptyLine) {
  std::istringstream in("20\r\n");
  std::ostringstream out;
  Console console(in, out, true);
  console.line(" Displaced axis double offset Gregorian dimensions");
  console.openLine(" Enter parabola diameter ");
  std::string answer;
  ASSERT_TRUE(console.readLine(answer));
  EXPECT_EQ(answer, "20");  // the CR of a CR LF answers file is dropped
  console.line("0Next");
  console.finish();
  EXPECT_EQ(out.str(),
            "Displaced axis double offset Gregorian dimensions\n"
            "Enter parabola diameter 20\n"
            "\nNext\n");
}

TEST(ConsoleTest, TerminalInputIsNotEchoed) {
  std::istringstream in("8\n");
  std::ostringstream out;
  Console console(in, out, false);
  console.openLine(" Enter parabola diameter ");
  std::string answer;
  ASSERT_TRUE(console.readLine(answer));
  console.line(" Next");
  console.finish();
  EXPECT_EQ(out.str(), "Enter parabola diameter Next\n");
}

// Lines up to the longest answer are read whole, whatever their line end;
// a longer one is refused whole: asked again at a terminal, fatal from a
// file or a pipe.
struct LongLineCase {
  const char* what;
  std::size_t length;
  const char* lineEnd;
  bool refused;
};

constexpr std::size_t kLongest = Console::kMaxAnswerLength;
const LongLineCase kLongLineCases[] = {
    {"the longest", kLongest, "\n", false},
    {"the longest with CR LF", kLongest, "\r\n", false},
    {"one more", kLongest + 1, "\n", true},
    {"one more with CR LF", kLongest + 1, "\r\n", true},
    {"one more without a line end", kLongest + 1, "", true},
    {"far longer", 3 * kLongest + 5, "\n", true},
};

TEST(ConsoleTest, AnswersAreReadWholeOrRefusedWhole) {
  ASSERT_EQ(kLongest, 1048576u);
  constexpr char kRefusal[] = "answer longer than 1048576 characters";
  for (const LongLineCase& test : kLongLineCases) {
    SCOPED_TRACE(test.what);
    const std::string text = std::string(test.length - 1, '7') + "8";
    const std::string input = text + test.lineEnd + "last\n";
    for (const bool atTerminal : {true, false}) {
      SCOPED_TRACE(atTerminal ? "at a terminal" : "from a file");
      std::istringstream in(input);
      std::ostringstream out;
      Console console(in, out, !atTerminal);
      console.openLine(" P? ");
      std::string answer;
      if (!test.refused) {
        ASSERT_TRUE(console.readLine(answer));
        EXPECT_TRUE(answer == text) << "cut to " << answer.size();
        EXPECT_EQ(out.str(), atTerminal ? "P? " : "P? " + text + "\n");
        continue;
      }
      if (!atTerminal) {
        try {
          console.readLine(answer);
          ADD_FAILURE() << "a line too long was taken";
        } catch (const FatalFault& fault) {
          EXPECT_EQ(fault.fault(), kRefusal);
        }
        EXPECT_EQ(out.str(), "P? ") << "nothing of it echoed";
        continue;
      }
      const bool lastLineFollows = *test.lineEnd != '\0';
      EXPECT_EQ(console.readLine(answer), lastLineFollows);
      if (lastLineFollows) {
        EXPECT_EQ(answer, "last");
      }
      EXPECT_EQ(out.str(), std::string("P? ") + kRefusal + "\nP? ");
    }
  }
}

TEST(ConsoleTest, AFinalLineWithoutItsEndCountsThenTheInputEnds) {
  std::istringstream in("first\nlast");
  std::ostringstream out;
  Console console(in, out, false);
  std::string answer;
  ASSERT_TRUE(console.readLine(answer));
  ASSERT_TRUE(console.readLine(answer));
  EXPECT_EQ(answer, "last");
  EXPECT_FALSE(console.readLine(answer));
  EXPECT_THROW(console.readAnswer(answer), FatalFault);
}

// The echo of a scripted answer cannot drive the terminal; the answer
// itself stays as it was typed.
TEST(ConsoleTest, EchoedAnswersShowControlCharactersEscaped) {
  const std::string typed = "r\x1b]0;title\x07\x1b[2J\tx\x7f\rz\x01";
  std::istringstream in(typed + "\r\n");
  std::ostringstream out;
  Console console(in, out, true);
  console.openLine(" Enter report file name ");
  std::string answer;
  ASSERT_TRUE(console.readLine(answer));
  EXPECT_EQ(answer, typed);
  EXPECT_EQ(out.str(),
            "Enter report file name "
            "r\\x1b]0;title\\x07\\x1b[2J\tx\\x7f\\x0dz\\x01\n");
}

// What a fault line shows of a name: C0, DEL, the C1 controls and the
// bidirectional controls escaped, other characters beyond ASCII kept, and
// bytes that are not UTF-8 as numbers.
TEST(ConsoleTest, ControlsOfEveryKindAreEscaped) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"a\x1b[31mRED\x07", "a\\x1b[31mRED\\x07"},
      {"csi \xc2\x9b"
       "2J",
       "csi \\u009b2J"},
      {"nel \xc2\x85, pad \xc2\x80", "nel \\u0085, pad \\u0080"},
      {"abc\xe2\x80\xaetxt.exe", "abc\\u202etxt.exe"},
      {"\xe2\x81\xa6x\xe2\x81\xa9 \xd8\x9c \xe2\x80\x8f",
       "\\u2066x\\u2069 \\u061c \\u200f"},
      {"\xce\xb8 = 1 \xc2\xa0 \xf0\x9f\x93\xa1",
       "\xce\xb8 = 1 \xc2\xa0 \xf0\x9f\x93\xa1"},
      {"raw \x9b and \xff\xfe, cut \xe2\x80",
       "raw \\x9b and \\xff\\xfe, cut \\xe2\\x80"},
      {"overlong \xc0\xaf, surrogate \xed\xa0\x80",
       "overlong \\xc0\\xaf, surrogate \\xed\\xa0\\x80"},
      {"tab\tstays", "tab\tstays"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(withControlsEscaped(c.text), c.shown);
  }
  EXPECT_EQ(withControlsEscaped(std::string_view("nul\0end", 7)),
            "nul\\x00end");
}

// A display that notes what the file holds each time it is flushed.
class WatchingDisplay : public std::stringbuf {
 public:
  WatchingDisplay(const MemoryFileSystem& files) : files_(files) {}
  std::vector<std::string> seen;

 protected:
  int sync() override {
    seen.push_back(files_.content("r.txt"));
    return 0;
  }

 private:
  const MemoryFileSystem& files_;
};

// Before the program waits, the files get their pending lines, and only
// then is the prompt shown: whoever sees the prompt finds every line in the
// files.
TEST(ConsoleTest, EachReadWritesTheFilesPendingLinesBeforeShowingThePrompt) {
  MemoryFileSystem files;
  auto report = files.open("r.txt");
  WatchingDisplay display(files);
  std::ostream out(&display);
  std::istringstream in("8\n\n");
  Console console(in, out, false);
  console.flushFilesBeforeRead(files);
  report->line(" Displaced axis double offset Gregorian");
  EXPECT_EQ(files.content("r.txt"), "") << "pending until a read";
  console.openLine(" Enter main reflector focal length (0 terminates) ");
  std::string answer;
  ASSERT_TRUE(console.readLine(answer));
  ASSERT_EQ(display.seen.size(), 1u);
  EXPECT_EQ(display.seen[0], " Displaced axis double offset Gregorian\r\n");
  report->line(" second");
  ASSERT_TRUE(console.readLine(answer));
  EXPECT_EQ(files.content("r.txt"),
            " Displaced axis double offset Gregorian\r\n second\r\n");
  report->close();
}

}  // namespace
}  // namespace ringfocus
