// The heavy session of bench/heavy_session.sh run in-process, once with
// in-memory files and once with the files on disk, to tell the computing
// and laying out from the writing; the tables on one worker thread.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bench_dialog.h"
#include "dialog/design_dialog.h"
#include "dialog/dialog_memory.h"
#include "io/disk_files.h"
#include "io/memory_files.h"

namespace ringfocus::bench {
namespace {

void runHeavy(FileSystem& files, const std::string& answers,
              std::ostream& console) {
  std::istringstream input(answers);
  std::ostringstream errors;
  ProgramEnvironment environment{input, console, errors, files, {}, true};
  auto memory = std::make_unique<DialogMemory>();
  if (runProgram(environment, *memory) != 0)
    throw std::runtime_error("heavy session failed: " + errors.str());
}

void BM_HeavySessionInMemory(benchmark::State& state) {
  std::ofstream console("/dev/null");
  const std::string answers = heavyAnswers("");
  for (auto _ : state) {
    MemoryFileSystem files;
    runHeavy(files, answers, console);
  }
}
BENCHMARK(BM_HeavySessionInMemory)->Unit(benchmark::kMillisecond);

void BM_HeavySessionOnDisk(benchmark::State& state) {
  char pattern[] = "/tmp/ringfocus-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
  const std::string folder = pattern;
  std::ofstream console("/dev/null");
  const std::string answers = heavyAnswers(folder);
  for (auto _ : state) {
    DiskFileSystem files;
    runHeavy(files, answers, console);
  }
  for (const char* name : {"r.txt", "ticra-sub.txt", "champ-sub.txt",
                           "ticra-main.txt", "champ-main.txt"})
    ::unlink((folder + "/" + name).c_str());
  ::rmdir(folder.c_str());
}
BENCHMARK(BM_HeavySessionOnDisk)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ringfocus::bench
