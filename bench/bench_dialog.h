// What the benchmarks run on: the design state of the typical run after its
// feed evaluation (F 8, D 20, Ds 3, f/D 0.6, beamwidth 60 at level 10), and
// one dialog section run on scripted answers with the report on disk.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "dialog/dialog.h"
#include "dialog/dialog_memory.h"
#include "io/disk_files.h"
#include "io/memory_files.h"

namespace ringfocus::bench {

// Made once by running the dialog in-process; a copy for each use.
const DialogMemory& typicalMemory();

// The answers of bench/heavy_session.sh's heavy session, its file names
// under `folder` (none: as given).
std::string heavyAnswers(const std::string& folder);

// Runs one section of the dialog on the answers, with the console going to
// /dev/null through a buffered stream (as the program's standard output)
// and the report written to a file in a temporary folder (flushed before
// each answer is read, as in the program). The report stays open from run
// to run, as in a session. With onDisk false the report is an in-memory
// file, which leaves out the cost of the writes. Tables run on `workers`
// threads (0: as many as the process has CPUs).
class SectionRunner {
 public:
  explicit SectionRunner(bool onDisk = true, int workers = 1);
  ~SectionRunner();
  void run(bool (*section)(Dialog&), DialogMemory& memory,
           const std::string& answers);
  void run(void (*section)(Dialog&), DialogMemory& memory,
           const std::string& answers);

 private:
  template <typename Section>
  void runAny(Section section, DialogMemory& memory,
              const std::string& answers);

  std::string folder_;
  std::string reportName_;
  std::ofstream console_;
  DiskFileSystem files_;
  MemoryFileSystem memory_;
  std::unique_ptr<LineFile> report_;
  FileSystem* reportFiles_;
  int workers_;
};

}  // namespace ringfocus::bench
