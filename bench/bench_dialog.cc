/*
 * Turns scripted answers into dialog runs, so that the benchmarks need no terminal. The whole
 * program is run once on a short script to leave a design state, which callers copy and hand to a
 * section runner. Each section run wraps its answers in a new console and dialog, while the
 * console stream and the open report carry over from run to run.
 */
#include "bench_dialog.h"

#include <stdlib.h>
#include <unistd.h>

#include <iostream>
#include <sstream>
#include <stdexcept>

#include "dialog/design_dialog.h"
#include "io/console.h"
#include "io/file_name_answers.h"
#include "workers/table_workers.h"

namespace ringfocus::bench {

std::string heavyAnswers(const std::string& folder) {
  // An empty folder leaves bare names such as "r.txt"; "/tmp/x" gives "/tmp/x/r.txt".
  const std::string f = folder.empty() ? "" : folder + "/";
  return f +
         "r.txt\n8\n20\n3\n0.6\n"
         "y\n0 2.997 0.003\n"
         "y\n" +
         f +
         "ticra-sub.txt\n0 3 999\n"
         "y\n" +
         f +
         "champ-sub.txt\n3\n0 3 999\n"
         "y\n" +
         f +
         "ticra-main.txt\n0 20 999\n"
         "y\n" +
         f +
         "champ-main.txt\n3\n0 20 999\n"
         "y\n60 10\n"
         "y\n0 20 0.01\nn\n"
         "y\n10\n4\n0 20 0.01\ny\n"
         "y\n10\n4\n-10 10 0.01\nn\n"
         "n\nn\n"
         "y\n1\n10\n20 220 1\n"
         "3\n0.6\nn\nn\nn\nn\nn\nn\n"
         "y\n2\n60\n0 20 0.1\n"
         "0\n0\n";
}

const DialogMemory& typicalMemory() {
  // The static's initialiser runs on the first call only; if it throws, the next call tries again.
  static const DialogMemory kMemory = [] {
    std::istringstream input(
        "r.txt\n8\n20\n3\n0.6\nn\nn\nn\nn\nn\ny\n60 10\nn\nn\nn\nn\n0\n0\n");
    std::ostringstream output;
    std::ostringstream errors;
    MemoryFileSystem files;
    ProgramEnvironment environment{input, output, errors, files, {}, true};
    auto memory = std::make_unique<DialogMemory>();
    if (runProgram(environment, *memory) != 0)
      throw std::runtime_error("typical run failed: " + errors.str());
    return *memory;
  }();
  return kMemory;
}

// A count of 0 or below is replaced by what tableWorkers returns; 4 stays 4.
SectionRunner::SectionRunner(bool onDisk, int workers)
    : console_("/dev/null"),
      reportFiles_(onDisk ? static_cast<FileSystem*>(&files_) : &memory_),
      workers_(workers > 0 ? workers : tableWorkers(nullptr, std::cerr)) {
  // A writable array, because mkdtemp replaces the six X's in place.
  char pattern[] = "/tmp/ringfocus-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
  folder_ = pattern;
  reportName_ = folder_ + "/report.txt";
  report_ = reportFiles_->open(reportName_);
}

SectionRunner::~SectionRunner() {
  // Closed before its name is removed; rmdir then needs the folder empty. With the report in
  // memory there is no file to unlink, and that failure is ignored.
  report_->close();
  ::unlink(reportName_.c_str());
  ::rmdir(folder_.c_str());
}

// A template so that bool and void sections share one body; a bool result is dropped. Changes a
// section makes to `memory` stay for the caller's next run.
template <typename Section>
void SectionRunner::runAny(Section section, DialogMemory& memory,
                           const std::string& answers) {
  std::istringstream input(answers);
  Console console(input, console_, true);
  console.flushFilesBeforeRead(*reportFiles_);
  FileNameArguments arguments({});
  Dialog dialog{memory, console, *report_, files_, arguments, workers_};
  section(dialog);
  console.finish();
}

void SectionRunner::run(bool (*section)(Dialog&), DialogMemory& memory,
                        const std::string& answers) {
  runAny(section, memory, answers);
}

void SectionRunner::run(void (*section)(Dialog&), DialogMemory& memory,
                        const std::string& answers) {
  runAny(section, memory, answers);
}

}  // namespace ringfocus::bench
