#include "io/console.h"

#include <gtest/gtest.h>

#include <sstream>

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

TEST(ConsoleTest, LongLinesAreCutAndEndOfInputIsReported) {
  std::string longLine(Console::kMaxKeptLine + 1000, 'x');
  std::istringstream in(longLine + "\nlast");
  std::ostringstream out;
  Console console(in, out, false);
  std::string answer;
  ASSERT_TRUE(console.readLine(answer));
  EXPECT_EQ(answer.size(), Console::kMaxKeptLine);
  ASSERT_TRUE(console.readLine(answer));
  EXPECT_EQ(answer, "last");  // a final line without its line end counts
  EXPECT_FALSE(console.readLine(answer));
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
