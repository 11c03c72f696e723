// The dialog driver as a user meets it: start-up, the loop-head questions,
// the normal end and the fatal ends, on in-memory files.
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "answer_fragments.h"
#include "dialog/design_dialog.h"
#include "session.h"

namespace ringfocus::testing {
namespace {

// The report is opened before the focal length is asked, and it gets no text until there is a
// design. These runs therefore end normally with a report that exists and is empty.
TEST(DialogSessionTest, FocalLengthOfZeroOrLessEndsAtOnce) {
  struct Case {
    const char* answer;
    const char* why;
  };
  // In list-directed input a slash ends the read and leaves the remaining values as they were. The
  // focal length then keeps its 0 and ends the run just as a typed 0 does.
  const Case kCases[] = {{"0", "zero"},
                         {"-3.5", "negative"},
                         {"/", "a slash keeps the initial 0"}};
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.why);
    SessionResult run = runSession(std::string("r.txt\n") + test.answer + "\n");
    EXPECT_EQ(run.exitStatus, 0);
    // runSession plays a script, so the console shows the answer behind its question. The terminal
    // sessions further down show the questions without the answers.
    EXPECT_EQ(run.console,
              "Enter output file r.txt\n"
              "Displaced axis double offset Gregorian dimensions\n"
              "Enter main reflector focal length (0 terminates) " +
                  std::string(test.answer) +
                  "\n"
                  "Stop - Program terminated.\n");
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(run.files.exists("r.txt"));
    EXPECT_EQ(run.files.content("r.txt"), "");
  }
}

TEST(DialogSessionTest, ExistingReportIsUntouchedWhenNothingIsWritten) {
  MemoryFileSystem files;
  files.create("old.txt", "an earlier report\r\n");
  // The file system is moved into the session and comes back in the result. Checks after the run
  // must look at run.files, since the local object has been moved from.
  SessionResult run = runSession("old.txt\n0\n", {}, std::move(files));
  EXPECT_EQ(run.exitStatus, 0);
  // Opening the report must not empty it. Status 0 alone would not show a loss of the earlier
  // text, so the content is compared, line end included.
  EXPECT_EQ(run.files.content("old.txt"), "an earlier report\r\n");
}

TEST(DialogSessionTest, ReportNameIsTrimmedAndUsedWhole) {
  std::string longName(75, 'L');
  SessionResult run = runSession("   out.txt  \n0\n");
  EXPECT_TRUE(run.files.exists("out.txt"));
  // The name is kept in a field of 70 characters filled up with blanks: 7 for out.txt and 63
  // blanks. The 75-character name below is longer than that field and must still come back whole,
  // so 70 is a least width and not a limit.
  EXPECT_EQ(run.memory.reportFileName, "out.txt" + std::string(63, ' '));
  run = runSession(longName + "\n0\n");
  EXPECT_TRUE(run.files.exists(longName));
  // A name cut at the field width would create a file under a different name. The count of one
  // shows that the long name is the sole file created.
  EXPECT_EQ(run.files.files().size(), 1u);
  EXPECT_EQ(run.memory.reportFileName, longName);
}

TEST(DialogSessionTest, BlankReportNameFallsBackToArgumentsThenAsks) {
  // A blank answer takes the name from the program arguments before anything more is asked. The
  // argument is trimmed like a typed name, so the blanks around it do not end up in the file name.
  SessionResult run = runSession("\n0\n", {" fromargs.txt "});
  EXPECT_TRUE(run.files.exists("fromargs.txt"));

  // Without an argument to fall back on, the program asks for the name itself and repeats this
  // while the answer is blank. The script has two blank lines, one for the first question and one
  // for the first repeat, and then the name.
  run = runSession("\n\ntyped.txt\n0\n");
  EXPECT_TRUE(run.files.exists("typed.txt"));
  EXPECT_EQ(run.console,
            "Enter output file \n"
            "File name missing or blank - please enter file name\n"
            "UNIT 66? \n"
            "File name missing or blank - please enter file name\n"
            "UNIT 66? typed.txt\n"
            "Displaced axis double offset Gregorian dimensions\n"
            "Enter main reflector focal length (0 terminates) 0\n"
            "Stop - Program terminated.\n");
}

TEST(DialogSessionTest, SubreflectorDiameterOfZeroReturnsToFocalLength) {
  // The 0 sends the dialog back to the focal length, with the heading printed again, and the -1
  // then ends the run from there.
  SessionResult run = runSession("r.txt\n8\n20\n0\n-1\n");
  EXPECT_EQ(run.exitStatus, 0);
  std::vector<std::string> lines = consoleLines(run.console);
  std::vector<std::string> expected = {
      "Enter output file r.txt",
      "Displaced axis double offset Gregorian dimensions",
      "Enter main reflector focal length (0 terminates) 8",
      "Enter parabola diameter 20",
      "Enter subreflector diameter (.LE. 0 new f/D) 0",
      "Displaced axis double offset Gregorian dimensions",
      "Enter main reflector focal length (0 terminates) -1",
      "Stop - Program terminated."};
  EXPECT_EQ(lines, expected);
  // The focal length and the main diameter are stored for the ray trace before the subreflector
  // question is answered. The closing -1 ends the run without being stored, so the first round's 8
  // is still there.
  EXPECT_FLOAT_EQ(
      run.memory.geometry.rayParams.at(RayTraceParams::kFocalLength), 8);
  EXPECT_FLOAT_EQ(
      run.memory.geometry.rayParams.at(RayTraceParams::kMainDiameter), 20);
  // Only a positive subreflector diameter reaches the ray trace.
  EXPECT_FLOAT_EQ(
      run.memory.geometry.rayParams.at(RayTraceParams::kSubDiameter), 0);
}

TEST(DialogSessionTest, FatalFaultsEndWithTheirMessageAndStatusOne) {
  struct Case {
    const char* answers;
    const char* message;
  };
  const Case kCases[] = {
      {"",
       "ringfocus: end-of-file during read\n"
       "ringfocus: after input line 0, answering \"Enter output file\"\n"},
      {"r.txt\n8\n",
       "ringfocus: end-of-file during read\n"
       "ringfocus: after input line 2, answering \"Enter parabola "
       "diameter\"\n"},
      {"r.txt\nabc\n",
       "ringfocus: list-directed I/O syntax error\n"
       "ringfocus: input line 2 \"abc\", answering \"Enter main reflector "
       "focal length (0 terminates)\"\n"},
      {"r.txt\n8..5\n",
       "ringfocus: list-directed I/O syntax error\n"
       "ringfocus: input line 2 \"8..5\", answering \"Enter main reflector "
       "focal length (0 terminates)\"\n"},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.answers);
    SessionResult run = runSession(test.answers);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, test.message);
    // The Stop line belongs to the normal end. A fatal end must not print it, or a cut-off run
    // would look complete on the console.
    EXPECT_EQ(run.console.find("Stop - Program terminated."),
              std::string::npos);
  }
}

// However long an answer line, up to the longest the console takes, its
// values all reach their question; a longer one ends the run at once, the
// report holding what was written before it.
TEST(DialogSessionTest, LongAnswerLinesAreNeverCut) {
  const std::string design = "r.txt\n8\n20\n3\n0.6\nn\nn\nn\nn\nn\ny\n";
  // The run of blanks is 64 longer than 65536 characters, so a line buffer of 64 KiB could not
  // hold the line. The 10 stands behind the blanks and would be lost from a cut line, and the
  // level in the report would then not be 10.00.
  const std::string blanks(65600, ' ');
  SessionResult feed = runSession(design + "60" + blanks + "10\n7 3\n");
  EXPECT_NE(feed.files.content("r.txt").find(
                " Feed Beamwidth:    60.00 Level (dB):    10.00"),
            std::string::npos);

  // Here the blanks come before the value, so a cut line would hold no focal length at all. The
  // script ends right after the design, which is why the stored geometry is checked and not the
  // exit status.
  SessionResult focal = runSession("r.txt\n" + blanks + "8\n20\n3\n0.6\n");
  EXPECT_EQ(focal.memory.geometry.focalLength, 8);
  EXPECT_EQ(focal.memory.geometry.mainDiameter, 20);

  // One character more than the limit of 1048576, so this is the shortest line that must be
  // refused.
  const std::string tooLong(1048577, '6');
  SessionResult refused = runSession(design + tooLong + "\n60 10\n");
  EXPECT_EQ(refused.exitStatus, 1);
  // The quoted answer is cut to 60 characters: the first 57 of the line and three dots.
  EXPECT_EQ(refused.errors,
            "ringfocus: answer longer than 1048576 characters\n"
            "ringfocus: input line 12 \"" +
                tooLong.substr(0, 57) +
                "...\", answering \"Enter beamwidth, level (dB)\"\n");
  EXPECT_NE(refused.files.content("r.txt").find("Eccentricity"),
            std::string::npos);
  // Unlike other refused answers, this one is not echoed. A megabyte of digits on the console
  // would bury the message.
  EXPECT_EQ(refused.console.find(tooLong), std::string::npos);
}

// A range that gives no rows is noted on the console right after its
// answer; the files show the table's heading alone, as they always did.
TEST(DialogSessionTest, ARangeOfNoRowsIsNotedOnTheConsole) {
  const std::string design = "r.txt\n8\n20\n3\n0.6\n";
  const std::string feed = design + "n\nn\nn\nn\nn\ny\n60 10\n";
  struct Case {
    std::string answers;
    std::string rangeLine;  // the range's prompt and echoed answer
  };
  // In three of the ranges the start lies beyond the stop while the step is positive, such as 3 0
  // 0.5. The angle range has a step of 0, which gives no count at all. The refusals in front of
  // each range lead the dialog past the questions that come before it.
  const Case kCases[] = {
      {design + "y\n3 0 0.5\n", "Enter diameter  start,stop,step 3 0 0.5"},
      {feed + "n\ny\n10\n4\n0 0.2 0\n", "Enter angle  start,stop,step 0 0.2 0"},
      {feed + "y\n5 0 1\n",
       "Enter U (sin(theta)*dia/wavel)  start,stop,step 5 0 1"},
      {feed + "n\nn\nn\ny\n1\n10\n20 10 1\n",
       "Enter feed beamwidth  start, stop, step 20 10 1"},
  };
  constexpr char kNote[] = "Note: this range gives no rows";
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.rangeLine);
    // These scripts stop right after the range, so the run ends on missing input. The exit status
    // is therefore not compared, only where the note appears.
    SessionResult run = runSession(test.answers);
    EXPECT_NE(run.console.find(test.rangeLine + "\n" + kNote + "\n"),
              std::string::npos)
        << run.console;
    EXPECT_EQ(run.files.content("r.txt").find("Note"), std::string::npos);
  }
  // The counter-example: 0 to 3 in steps of 0.5 gives 7 rows, so the note must not appear.
  SessionResult rows = runSession(design + "y\n0 3 0.5\n");
  EXPECT_EQ(rows.console.find(kNote), std::string::npos);
}

// From a script every refusal ends the run at the refused value, the fault
// line as ever and then the input line that held the value and the
// question it answered.
TEST(DialogSessionTest, AScriptEndsAtTheRefusedValueAndSaysWhere) {
  const std::string design = "r.txt\n8\n20\n3\n0.6\n";  // lines 1 to 5
  const std::string feed = design + "n\nn\nn\nn\nn\ny\n60 10\n";  // to 12
  struct Case {
    std::string answers;
    std::string fault;
    std::string place;
    // Control characters are expected here in their escaped form, since the console must not act
    // on them.
    std::string refused;  // the console's last line: the refused answer
  };
  // The limits are met closely where that is possible: 0 to 1000000 in steps of 1 is 1000001 rows,
  // and 0 to 2001 is 2002. Some scripts go on with a good answer, such as 0 1 0.5, which must stay
  // unread. In the last case the escape character counts as one: 4 characters and 53 x make 57,
  // and three dots make 60, though the escape prints as four.
  const Case kCases[] = {
      {"r.txt\n8\n-20\n", "Diameter must be positive",
       "input line 3 \"-20\", answering \"Enter parabola diameter\"", "-20"},
      {design + "y\n0 1000000 1\n0 1 0.5\n", "At most 1000000 rows",
       "input line 7 \"0 1000000 1\", answering \"Enter diameter  "
       "start,stop,step\"",
       "0 1000000 1"},
      {design + "n\ny\nnodir/t.txt\n", "file not found: nodir/t.txt",
       "input line 8 \"nodir/t.txt\", answering \"Enter output file\"",
       "nodir/t.txt"},
      {design + "n\ny\nt.txt\n0 4 1000001\n", "At most 1000000 rows",
       "input line 9 \"0 4 1000001\", answering \"Enter diameter  "
       "start,stop,#\"",
       "0 4 1000001"},
      {feed + "y\n0 2001 1\n", "At most 2001 rows",
       "input line 14 \"0 2001 1\", answering \"Enter U "
       "(sin(theta)*dia/wavel)  start,stop,step\"",
       "0 2001 1"},
      {feed + "n\ny\n10\n7\n4\n", "Unit code must be 1, 2, 3 or 4",
       "input line 16 \"7\", answering \"Enter length units: 1 in., 2 ft., "
       "3 mm, 4 m\"",
       "7"},
      {feed + "n\ny\n10\n4\n0 1000000 1\n", "At most 1000000 rows",
       "input line 17 \"0 1000000 1\", answering \"Enter angle  "
       "start,stop,step\"",
       "0 1000000 1"},
      {feed + "n\nn\nn\ny\n3\n1\n", "Enter 1 or 2",
       "input line 17 \"3\", answering \"Vary: 1 beamwidth, 2 beamwidth "
       "level\"",
       "3"},
      {feed + "n\nn\nn\ny\n1\n10\n0 2e6 1\n", "At most 1000000 rows",
       "input line 19 \"0 2e6 1\", answering \"Enter feed beamwidth  start, "
       "stop, step\"",
       "0 2e6 1"},
      // The text of the line as it was typed, control characters escaped
      // and cut to 60 characters.
      {"r.txt\n\x1b[2J" + std::string(70, 'x') + "\n",
       "list-directed I/O syntax error",
       "input line 2 \"\\x1b[2J" + std::string(53, 'x') +
           "...\", answering \"Enter main reflector focal length (0 "
           "terminates)\"",
       "\\x1b[2J" + std::string(70, 'x')},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.place);
    MemoryFileSystem files;
    // Set up for all the cases, but it matters just to the export that names this file. The others
    // do not open it.
    files.refuseOpen("nodir/t.txt", "file not found");
    SessionResult run = runSession(test.answers, {}, std::move(files));
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors,
              "ringfocus: " + test.fault + "\nringfocus: " + test.place + "\n");
    // Nothing after the refused answer is asked.
    EXPECT_TRUE(run.console.ends_with(" " + test.refused + "\n"))
        << run.console.substr(run.console.size() - 200);
  }
}

TEST(DialogSessionTest, ReportThatCannotBeOpenedEndsAtStartUp) {
  MemoryFileSystem files;
  files.refuseOpen("nodir/r.txt", "file not found");
  // The 8 is there to show that the run ends at the file name: the console below stops after the
  // first question, without the heading.
  SessionResult run = runSession("nodir/r.txt\n8\n", {}, std::move(files));
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.errors,
            "ringfocus: file not found: nodir/r.txt\n"
            "ringfocus: input line 1 \"nodir/r.txt\", answering \"Enter "
            "output file\"\n");
  EXPECT_EQ(run.console, "Enter output file nodir/r.txt\n");
}

// A read-only report cannot take the first line: refused when it is
// opened, before the first question, even one that would end the run.
TEST(DialogSessionTest, ReadOnlyReportIsRefusedWhenOpened) {
  MemoryFileSystem files;
  files.create("ro.txt", "read only\r\n", true);
  // The 0 would end the run with status 0 and write nothing. Status 1 therefore shows that the
  // file was refused on opening and not at a first write.
  SessionResult run = runSession("ro.txt\n0\n", {}, std::move(files));
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.errors,
            "ringfocus: write to READONLY file: ro.txt\n"
            "ringfocus: input line 1 \"ro.txt\", answering \"Enter output "
            "file\"\n");
  EXPECT_EQ(run.console, "Enter output file ro.txt\n");
  EXPECT_EQ(run.files.content("ro.txt"), "read only\r\n");
}

TEST(DialogSessionTest, ReportNameIsAskedAgainAtATerminal) {
  MemoryFileSystem files;
  files.refuseOpen("nodir/r.txt", "file not found");
  files.create("ro.txt", "read only\r\n", true);
  // The same two refusals that end a script are harmless at a terminal. The message goes to the
  // console behind the question, without the program's name in front, and the question is put
  // again until a name can be opened.
  SessionResult run = runTerminalSession("nodir/r.txt\nro.txt\nr.txt\n0\n", {},
                                         std::move(files));
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.console,
            "Enter output file file not found: nodir/r.txt\n"
            "Enter output file write to READONLY file: ro.txt\n"
            "Enter output file Displaced axis double offset Gregorian "
            "dimensions\n"
            "Enter main reflector focal length (0 terminates) Stop - Program "
            "terminated.\n");
  EXPECT_EQ(run.files.content("ro.txt"), "read only\r\n");
  EXPECT_TRUE(run.files.exists("r.txt"));
}

// A write that fails wherever the files are written: at a prompt, at a
// 64 KiB write, at an export's close. Each names the file, and every file
// ends closed, holding what it took before.
TEST(DialogSessionTest, AFailedWriteEndsTheRunWhereverItIsMet) {
  struct Case {
    const char* name;
    std::string outputs;  // after the design: machining and exports
    const char* file;
    std::size_t capacity;
  };
  const std::string& kTypical = fragments::kTypicalDesign;
  const std::string& kRest = fragments::kNoFeedNoSweepThenEnd;
  // The capacity decides which write fails. With 100 the design itself does not fit, and this
  // shows at the next prompt. With 70000 the report still takes one block of 65536 after the
  // design. With 60000 the export cannot take even its first block. The export with 999 stays
  // below one block, so its limit of 30000 is met when it is closed.
  const Case kCases[] = {
      {"at the first prompt after the design", fragments::kDeclineOutputs,
       "r.txt", 100},
      {"at a 64 KiB write of the report", "y\n0 2.997 0.0003\nn\nn\nn\nn\n",
       "r.txt", 70000},
      {"at a 64 KiB write of an export", "n\ny\ne.txt\n0 3 3000\nn\nn\nn\n",
       "e.txt", 60000},
      {"at an export's close", "n\ny\ne.txt\n0 3 999\nn\nn\nn\n", "e.txt",
       30000},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    MemoryFileSystem files;
    files.limitSize(test.file, test.capacity);
    const SessionResult run =
        runSession(kTypical + test.outputs + kRest, {}, files);
    EXPECT_EQ(run.exitStatus, 1);
    // There is one error line and no input line is quoted, because a full device is not the fault
    // of an answer.
    EXPECT_EQ(run.errors,
              std::string("ringfocus: write failure (No space left on "
                          "device): ") +
                  test.file + "\n");
    EXPECT_EQ(run.console.find("Stop - Program terminated."),
              std::string::npos);
    for (const auto& [name, file] : run.files.files()) {
      EXPECT_FALSE(file.open) << name;
      EXPECT_LE(file.content.size(), file.capacity) << name;
    }
    // The report was written out at the prompts before the export began, so a failing export must
    // not cost the design.
    if (std::string(test.file) == "e.txt") {
      EXPECT_NE(run.files.content("r.txt").find("Eccentricity"),
                std::string::npos)
          << "the report keeps the design";
    }
  }
}

// A file system whose opens fail with something other than a fault.
class ThrowingFileSystem : public FileSystem {
 public:
  // An exception_ptr can carry an exception of any type, even a plain int, so one class serves all
  // the cases.
  explicit ThrowingFileSystem(std::exception_ptr error) : error_(error) {}
  std::unique_ptr<LineFile> open(const std::string&) override {
    // rethrow_exception does not return, so the function needs no return value.
    std::rethrow_exception(error_);
  }
  std::unique_ptr<LineReader> read(const std::string&) override {
    std::rethrow_exception(error_);
  }
  void flushOpenFiles() override {}

 private:
  std::exception_ptr error_;
};

TEST(DialogSessionTest, AnyExceptionEndsWithAFaultLine) {
  struct Case {
    std::exception_ptr error;
    const char* message;
  };
  // The int is not derived from std::exception and has no text of its own, so its message ends
  // after "internal error". A handler for std::exception alone would let it escape from
  // runProgram.
  const Case kCases[] = {
      {std::make_exception_ptr(std::bad_alloc()), "ringfocus: out of memory\n"},
      {std::make_exception_ptr(std::runtime_error("boom")),
       "ringfocus: internal error: boom\n"},
      {std::make_exception_ptr(42), "ringfocus: internal error\n"},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.message);
    // runSession works on a MemoryFileSystem, so the environment is built by hand here to bring in
    // the failing one.
    ThrowingFileSystem files(test.error);
    // One line is enough, as the first answer already leads to the open that throws.
    std::istringstream input("r.txt\n");
    std::ostringstream output, errors;
    ProgramEnvironment environment{input, output, errors, files, {}, true};
    DialogMemory memory;
    EXPECT_EQ(runProgram(environment, memory), 1);
    EXPECT_EQ(errors.str(), test.message);
  }
}

}  // namespace
}  // namespace ringfocus::testing
