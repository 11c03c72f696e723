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

TEST(DialogSessionTest, FocalLengthOfZeroOrLessEndsAtOnce) {
  struct Case {
    const char* answer;
    const char* why;
  };
  const Case kCases[] = {{"0", "zero"},
                         {"-3.5", "negative"},
                         {"/", "a slash keeps the initial 0"}};
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.why);
    SessionResult run = runSession(std::string("r.txt\n") + test.answer + "\n");
    EXPECT_EQ(run.exitStatus, 0);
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
  SessionResult run = runSession("old.txt\n0\n", {}, std::move(files));
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.files.content("old.txt"), "an earlier report\r\n");
}

TEST(DialogSessionTest, ReportNameIsTrimmedAndUsedWhole) {
  std::string longName(75, 'L');
  SessionResult run = runSession("   out.txt  \n0\n");
  EXPECT_TRUE(run.files.exists("out.txt"));
  EXPECT_EQ(run.memory.reportFileName, "out.txt" + std::string(63, ' '));
  run = runSession(longName + "\n0\n");
  EXPECT_TRUE(run.files.exists(longName));
  EXPECT_EQ(run.files.files().size(), 1u);
  EXPECT_EQ(run.memory.reportFileName, longName);
}

TEST(DialogSessionTest, BlankReportNameFallsBackToArgumentsThenAsks) {
  SessionResult run = runSession("\n0\n", {" fromargs.txt "});
  EXPECT_TRUE(run.files.exists("fromargs.txt"));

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
  EXPECT_FLOAT_EQ(run.memory.design.rayParams.at(RayTraceParams::kFocalLength),
                  8);
  EXPECT_FLOAT_EQ(run.memory.design.rayParams.at(RayTraceParams::kMainDiameter),
                  20);
  // Only a positive subreflector diameter reaches the ray trace.
  EXPECT_FLOAT_EQ(run.memory.design.rayParams.at(RayTraceParams::kSubDiameter),
                  0);
}

TEST(DialogSessionTest, FatalFaultsEndWithTheirMessageAndStatusOne) {
  struct Case {
    const char* answers;
    const char* message;
  };
  const Case kCases[] = {
      {"", "ringfocus: end-of-file during read\n"},
      {"r.txt\n8\n", "ringfocus: end-of-file during read\n"},
      {"r.txt\nabc\n", "ringfocus: list-directed I/O syntax error\n"},
      {"r.txt\n8..5\n", "ringfocus: list-directed I/O syntax error\n"},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.answers);
    SessionResult run = runSession(test.answers);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, test.message);
    EXPECT_EQ(run.console.find("Stop - Program terminated."),
              std::string::npos);
  }
}

TEST(DialogSessionTest, ReportThatCannotBeOpenedEndsAtStartUp) {
  MemoryFileSystem files;
  files.refuseOpen("nodir/r.txt", "file not found");
  SessionResult run = runSession("nodir/r.txt\n8\n", {}, std::move(files));
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.errors, "ringfocus: file not found: nodir/r.txt\n");
  EXPECT_EQ(run.console, "Enter output file nodir/r.txt\n");
}

// A read-only report cannot take the first line: refused when it is
// opened, before the first question, even one that would end the run.
TEST(DialogSessionTest, ReadOnlyReportIsRefusedWhenOpened) {
  MemoryFileSystem files;
  files.create("ro.txt", "read only\r\n", true);
  SessionResult run = runSession("ro.txt\n0\n", {}, std::move(files));
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.errors, "ringfocus: write to READONLY file: ro.txt\n");
  EXPECT_EQ(run.console, "Enter output file ro.txt\n");
  EXPECT_EQ(run.files.content("ro.txt"), "read only\r\n");
}

TEST(DialogSessionTest, ReportNameIsAskedAgainAtATerminal) {
  MemoryFileSystem files;
  files.refuseOpen("nodir/r.txt", "file not found");
  files.create("ro.txt", "read only\r\n", true);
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
  explicit ThrowingFileSystem(std::exception_ptr error) : error_(error) {}
  std::unique_ptr<LineFile> open(const std::string&) override {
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
  const Case kCases[] = {
      {std::make_exception_ptr(std::bad_alloc()), "ringfocus: out of memory\n"},
      {std::make_exception_ptr(std::runtime_error("boom")),
       "ringfocus: internal error: boom\n"},
      {std::make_exception_ptr(42), "ringfocus: internal error\n"},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.message);
    ThrowingFileSystem files(test.error);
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
