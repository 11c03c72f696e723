/*
 * Runs the name reading against scripted input and compares three things: the name returned, the
 * text shown and the input left unread. A table covers single calls, each with a new console and
 * argument list. Separate tests cover what lasts across calls and what happens when the input runs
 * out.
 */
#include "io/file_name_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted_console.h"

namespace ringfocus {
namespace {

constexpr char kEndOfInput[] = "end-of-file during read";

// Only the space counts as blank: the tabs in the last case stay.
TEST(TrimmedNameTest, RemovesOnlyOuterBlanks) {
  EXPECT_EQ(trimmedName(""), "");
  EXPECT_EQ(trimmedName("   "), "");
  EXPECT_EQ(trimmedName("  my report.txt "), "my report.txt");
  EXPECT_EQ(trimmedName("\tx\t"), "\tx\t");
}

// What the console shows each time a blank name has no argument to fall
// back on.
constexpr char kMissingReport[] =
    "File name missing or blank - please enter file name\nUNIT 66? ";
constexpr char kMissingExport[] =
    "File name missing or blank - please enter file name\nUNIT 25? ";
// Three prompts for the case with a blank argument: the first empty answer uses up that argument
// and prompts, then the empty line and the line of spaces each prompt again before "x y" is read.
const std::string kMissingReport3 =
    std::string(kMissingReport) + kMissingReport + kMissingReport;

// A 75-character name: used whole.
const std::string k75 = std::string(65, 'a') + "bcdefGHIJK";

struct FileNameCase {
  std::string input;
  std::vector<std::string> arguments;
  int unit;
  std::string name;
  std::string shown;
  // Input left after the call; "next\n" here proves that no line beyond the answer was consumed.
  std::string unread;
};

// Two cases place the name around column 70, where kFileNameWidth ends: after 68 blanks, abcd
// fills columns 69 to 72, and after 70 blanks, x must still win over the argument a.txt.
const FileNameCase kFileNameCases[] = {
    {"out.txt\nnext\n", {"arg.txt"}, kReportUnit, "out.txt", "", "next\n"},
    {"   out.txt\n", {}, kReportUnit, "out.txt", "", ""},
    {" my report.txt  \n", {}, kReportUnit, "my report.txt", "", ""},
    {k75 + "\n", {}, kReportUnit, k75, "", ""},
    {std::string(68, ' ') + "abcd\n", {}, kReportUnit, "abcd", "", ""},
    // Blank answers: the next argument, trimmed.
    {"\nnext\n", {"  arg.txt "}, kReportUnit, "arg.txt", "", "next\n"},
    {std::string(70, ' ') + "x\n", {"a.txt"}, kReportUnit, "x", "", ""},
    {"  \n", {k75}, kExportUnit, k75, "", ""},
    // No argument, or a blank one: asked again until a name is typed.
    {"\n  t.txt \nnext\n", {}, kReportUnit, "t.txt", kMissingReport, "next\n"},
    {"\n\n   \nx y\n", {"   "}, kReportUnit, "x y", kMissingReport3, ""},
    {"\ne.txt\n", {}, kExportUnit, "e.txt", kMissingExport, ""},
};

TEST(ReadFileNameTest, NameArgumentOrPrompt) {
  for (const FileNameCase& c : kFileNameCases) {
    SCOPED_TRACE(c.input);
    ScriptedConsole script(c.input);
    FileNameArguments arguments(c.arguments);
    EXPECT_EQ(readFileName(script.console(), arguments, c.unit), c.name);
    EXPECT_EQ(script.shown(), c.shown);
    EXPECT_EQ(script.unread(), c.unread);
  }
}

// The four calls share one console and one argument list. The second call takes the blank
// argument, prompts and reads typed.txt; the third still finds third.txt; the fourth finds none
// left and prompts. That makes two prompts in all.
TEST(ReadFileNameTest, ArgumentsServeOneAfterAnother) {
  ScriptedConsole script("\n\ntyped.txt\n\n\nlast.txt\n");
  FileNameArguments arguments({"first.txt", " ", "third.txt"});
  Console& console = script.console();
  EXPECT_EQ(readFileName(console, arguments, kReportUnit), "first.txt");
  EXPECT_EQ(script.shown(), "");
  EXPECT_EQ(readFileName(console, arguments, kExportUnit), "typed.txt");
  EXPECT_EQ(readFileName(console, arguments, kExportUnit), "third.txt");
  EXPECT_EQ(readFileName(console, arguments, kExportUnit), "last.txt");
  EXPECT_EQ(script.shown(), std::string(kMissingExport) + kMissingExport);
}

// Input can end at the first answer or inside the prompt loop; both must give the same fault.
TEST(ReadFileNameTest, EndOfInputIsFatal) {
  ScriptedConsole empty("");
  FileNameArguments none({});
  EXPECT_EQ(faultOf([&] { readFileName(empty.console(), none, kReportUnit); }),
            kEndOfInput);

  ScriptedConsole blankOnly("\n   \n");
  EXPECT_EQ(
      faultOf([&] { readFileName(blankOnly.console(), none, kReportUnit); }),
      kEndOfInput);
  // Both blank lines were answered with a prompt before the third read met the end.
  EXPECT_EQ(blankOnly.shown(), std::string(kMissingReport) + kMissingReport);
}

}  // namespace
}  // namespace ringfocus
