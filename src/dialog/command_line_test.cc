/*
 * Checks how arguments are sorted into requests and file names, and that the help text fits a
 * screen and keeps its essential phrases.
 */
#include "dialog/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ringfocus {
namespace {

// One argument list with the request and the file names it must give; the names stay empty when a
// text is asked for.
struct CommandLineCase {
  std::vector<std::string> arguments;
  CommandLineRequest request;
  std::vector<std::string> fileNames;
};

using enum CommandLineRequest;
const CommandLineCase kCases[] = {
    {{}, kRunDialog, {}},
    {{"--help"}, kHelp, {}},
    {{"-h"}, kHelp, {}},
    {{"--version"}, kVersion, {}},
    // Only as the one argument; with others they are file names.
    {{"--help", "r.txt"}, kRunDialog, {"--help", "r.txt"}},
    {{"r.txt", "--version"}, kRunDialog, {"r.txt", "--version"}},
    // A first "--" is dropped, and only the first.
    {{"--", "--help"}, kRunDialog, {"--help"}},
    {{"--"}, kRunDialog, {}},
    {{"--", "--", "r.txt"}, kRunDialog, {"--", "r.txt"}},
    {{"r.txt", "--"}, kRunDialog, {"r.txt", "--"}},
    // Anything else is a file name, however it looks.
    {{"-x"}, kRunDialog, {"-x"}},
    {{"--HELP"}, kRunDialog, {"--HELP"}},
    {{" --help"}, kRunDialog, {" --help"}},
};

TEST(CommandLineTest, HelpAndVersionOnlyAloneAndAFirstSeparatorDropped) {
  for (const CommandLineCase& c : kCases) {
    std::string trace;
    // The brackets show blanks and boundaries in a failure message: " --help" appears as [
    // --help].
    for (const std::string& argument : c.arguments)
      trace += "[" + argument + "]";
    SCOPED_TRACE(trace);
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.request, c.request);
    EXPECT_EQ(line.fileNames, c.fileNames);
  }
}

TEST(CommandLineTest, HelpFitsOneScreen) {
  const std::string help(helpText());
  ASSERT_FALSE(help.empty());
  EXPECT_EQ(help.back(), '\n');
  std::istringstream lines(help);
  std::string line;
  int count = 0;
  // getline removes the line feed, so the size is the visible width, and the final line feed adds
  // no empty line to the count.
  while (std::getline(lines, line)) {
    ++count;
    SCOPED_TRACE(line);
    EXPECT_LT(line.size(), 80u);
    // A tab counts as one character but may show as several columns, which would defeat the width
    // check.
    EXPECT_EQ(line.find('\t'), std::string::npos);
  }
  // The text has 22 lines now, so one more still passes.
  EXPECT_LT(count, 24);
}

// Matches exact pieces of the text, so rewording one of them in helpText means changing it here
// too.
TEST(CommandLineTest, HelpNamesWhatAUserNeedsFirst) {
  const std::string_view help = helpText();
  for (const char* needed :
       {"Usage: ringfocus [--] [FILE...]", "--version", "ringfocus < ",
        "Exit status: 0", "1 after a fatal fault", "RINGFOCUS_THREADS",
        "man ringfocus"}) {
    SCOPED_TRACE(needed);
    EXPECT_NE(help.find(needed), std::string_view::npos);
  }
}

}  // namespace
}  // namespace ringfocus
