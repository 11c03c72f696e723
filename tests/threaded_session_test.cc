// Whole sessions on many worker threads against the same sessions on one:
// every byte of the console, the fault messages and every file must agree,
// and so must what the tables leave in the design state. Also the files'
// promise: whenever the program waits for an answer, its files hold what
// writing each line through at once would have left.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "answer_fragments.h"
#include "design/aperture/aperture_table.h"
#include "design/aperture/illumination.h"
#include "design/geometry/solved_geometry.h"
#include "dialog/design_dialog.h"
#include "io/memory_files.h"
#include "session.h"

namespace ringfocus::testing {
namespace {

std::string lines(std::initializer_list<const char*> answers) {
  std::string text;
  for (const char* answer : answers) text.append(answer).append("\n");
  return text;
}

// Every table kind, each long enough for the workers. One line per
// question.
const std::string kEveryTable =
    fragments::kTypicalDesign +       // the typical design
    "y\n0 2.997 0.003\n"              // machining
    "y\nticra-sub.txt\n0 3 999\n"     // Ticra export
    "y\nchamp-sub.txt\n3\n0 3 999\n"  // CHAMP export
    "n\nn\n"                          //
    "y\n60 10\n"                      // a feed
    "y\n0 20 0.01\n"                  // U-space, 2001 rows
    "y\n-1e38 3.3e38 2.5e35\n"        // peak carries; NaN rows
    "n\n"                             //
    "y\n10\n4\n0 20 0.01\ny\n"        // normalized
    "y\n10\n1\n-10 10 0.01\nn\n"      // absolute, inches
    "y\n3000\n4\n0 20 0.01\ny\n"      // the highest frequency
    "n\n"                             //
    "y\n0.001 10\n"                   // a feed of NaN amplitude
    "y\n0 20 0.01\nn\nn\n"            //
    "n\n"                             //
    "y\n1\n10\n-10 400 1\n"           // sweep of beamwidths
    "3\n0.6\nn\nn\nn\nn\nn\nn\n"      // a second sub-design
    "y\n2\n60\n0 20 0.05\n"           // sweep of levels
    "0\n0\n";

// The angular tables alone, for runs that fault part way.
const std::string kLongTables = fragments::kTypicalDesign +
                                fragments::kDeclineOutputs +
                                fragments::kTypicalFeed +
                                "n\n"                        // a feed
                                "y\n10\n4\n0 20 0.002\ny\n"  // 10001 rows
                                "y\n10\n4\n0 20 0.002\nn\n"  //
                                "n\nn\nn\n0\n0\n";

struct ObservedRun {
  SessionResult result;
  std::vector<std::map<std::string, std::string>> atEachRead;
};

// Keeps every file's content each time the program asks for more input,
// then hands it the next line.
class SnapshotInput : public std::streambuf {
 public:
  SnapshotInput(const std::string& answers, ObservedRun& run)
      : answers_(answers), run_(run) {}

 protected:
  int_type underflow() override {
    std::map<std::string, std::string> files;
    for (const auto& [name, file] : run_.result.files.files())
      files[name] = file.content;
    run_.atEachRead.push_back(std::move(files));
    if (next_ >= answers_.size()) return traits_type::eof();
    const std::size_t end = answers_.find('\n', next_);
    const std::size_t stop =
        end == std::string::npos ? answers_.size() : end + 1;
    line_ = answers_.substr(next_, stop - next_);
    next_ = stop;
    setg(line_.data(), line_.data(), line_.data() + line_.size());
    return traits_type::to_int_type(line_[0]);
  }

 private:
  const std::string& answers_;
  ObservedRun& run_;
  std::size_t next_ = 0;
  std::string line_;
};

struct Setup {
  int workers = 1;
  std::size_t pendingLimit = 64 * 1024;
  std::size_t reportCapacity = static_cast<std::size_t>(-1);
};

ObservedRun runWith(const std::string& answers, const Setup& setup) {
  ObservedRun run;
  run.result.files.setPendingLimit(setup.pendingLimit);
  run.result.files.limitSize("r.txt", setup.reportCapacity);
  SnapshotInput source(answers, run);
  std::istream input(&source);
  std::ostringstream output, errors;
  ProgramEnvironment environment{input, output, errors,       run.result.files,
                                 {},    true,   setup.workers};
  run.result.exitStatus = runProgram(environment, run.result.memory);
  run.result.console = output.str();
  run.result.errors = errors.str();
  return run;
}

void expectSameRun(const ObservedRun& one, const ObservedRun& many) {
  EXPECT_EQ(many.result.exitStatus, one.result.exitStatus);
  EXPECT_EQ(many.result.errors, one.result.errors);
  EXPECT_TRUE(many.result.console == one.result.console) << "console differs";
  ASSERT_EQ(many.result.files.files().size(), one.result.files.files().size());
  for (const auto& [name, file] : one.result.files.files())
    EXPECT_TRUE(many.result.files.content(name) == file.content)
        << name << " differs";
  // Bit for bit, NaN included.
  const DialogMemory& ma = one.result.memory;
  const DialogMemory& mb = many.result.memory;
  EXPECT_EQ(std::memcmp(&ma.patterns.uPeak, &mb.patterns.uPeak,
                        sizeof ma.patterns.uPeak),
            0);
  const ApertureIllumination& a = ma.illumination;
  const ApertureIllumination& b = mb.illumination;
  EXPECT_EQ(std::memcmp(&a.feedExponent, &b.feedExponent, sizeof(float)), 0);
  EXPECT_EQ(std::memcmp(a.apertureAmplitude.data(), b.apertureAmplitude.data(),
                        sizeof a.apertureAmplitude),
            0);
}

TEST(ThreadedSessionTest, ManyWorkersWriteWhatOneWrites) {
  const ObservedRun one = runWith(kEveryTable, {});
  ASSERT_EQ(one.result.exitStatus, 0) << one.result.errors;
  // The session meets what it is meant to: NaN rows and a carried peak.
  EXPECT_NE(one.result.files.content("r.txt").find("NaN"), std::string::npos);
  EXPECT_GT(one.result.files.content("r.txt").size(), 200000u);
  for (int workers : {2, 7, 64}) {
    SCOPED_TRACE(workers);
    expectSameRun(one, runWith(kEveryTable, {workers}));
  }
}

// A report that fills up part way through a table, met at a 64 KiB write
// or, writing each line through, at the row itself: the same fault, the
// same display and the same files on one worker and on many.
struct FaultCase {
  const char* name;
  std::size_t pendingLimit;
  std::size_t reportCapacity;
};

constexpr FaultCase kFaultCases[] = {
    {"at a 64 KiB write", 64 * 1024, 200000},
    {"at a row written through", 1, 200000},
};

TEST(ThreadedSessionTest, AReportFillingUpMidTableFaultsAlike) {
  for (const FaultCase& test : kFaultCases) {
    SCOPED_TRACE(test.name);
    const ObservedRun one =
        runWith(kLongTables, {1, test.pendingLimit, test.reportCapacity});
    EXPECT_EQ(one.result.exitStatus, 1);
    EXPECT_EQ(one.result.errors,
              "ringfocus: write failure (No space left on device): r.txt\n");
    for (int workers : {3, 16}) {
      SCOPED_TRACE(workers);
      expectSameRun(one, runWith(kLongTables, {workers, test.pendingLimit,
                                               test.reportCapacity}));
    }
  }
}

// Whenever the program waits for an answer, every file holds exactly what
// it would if each line were written as it comes, on any number of
// workers; only between prompts, and within 64 KiB, may lines wait.
TEST(ThreadedSessionTest, AtEveryPromptTheFilesHoldEveryLineWritten) {
  const ObservedRun through = runWith(kEveryTable, {1, 1});
  ASSERT_EQ(through.result.exitStatus, 0) << through.result.errors;
  for (int workers : {1, 8}) {
    SCOPED_TRACE(workers);
    const ObservedRun buffered = runWith(kEveryTable, {workers});
    ASSERT_EQ(buffered.atEachRead.size(), through.atEachRead.size());
    for (std::size_t read = 0; read < through.atEachRead.size(); ++read)
      ASSERT_TRUE(buffered.atEachRead[read] == through.atEachRead[read])
          << "files differ at read " << read;
  }
}

// After a sweep the state holds the last row's feed, as when every row
// set it in turn.
TEST(ThreadedSessionTest, ASweepLeavesTheLastRowsFeedInTheState) {
  for (int workers : {1, 8}) {
    SCOPED_TRACE(workers);
    const ObservedRun run =
        runWith(lines({"r.txt", "8", "20", "3",  "0.6",      "n", "n",
                       "n",     "n", "n",  "y",  "60 10",    "n", "n",
                       "n",     "y", "1",  "12", "20 220 1", "0", "0"}),
                {workers});
    ASSERT_EQ(run.result.exitStatus, 0) << run.result.errors;
    const DialogMemory& memory = run.result.memory;
    const ApertureIllumination& state = memory.illumination;
    ApertureTable amplitude{};
    const SweepRow last =
        sweepRow(memory.mapping, 220.0f,
                 sweepFeed(SweepMode::kBeamwidth, 12.0f, 220.0f), amplitude);
    EXPECT_EQ(state.feedExponent, last.exponent);
    EXPECT_EQ(state.apertureAmplitude, amplitude);
  }
}

}  // namespace
}  // namespace ringfocus::testing
