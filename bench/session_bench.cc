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

#include "design/design_state.h"
#include "dialog/design_dialog.h"
#include "io/disk_files.h"
#include "io/memory_files.h"

namespace ringfocus::bench {
namespace {

// The same answers as bench/heavy_session.sh, the file names under `folder`.
std::string heavyAnswers(const std::string& folder) {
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

void runHeavy(FileSystem& files, const std::string& answers,
              std::ostream& console) {
  std::istringstream input(answers);
  std::ostringstream errors;
  ProgramEnvironment environment{input, console, errors, files, {}, true};
  auto state = std::make_unique<DesignState>();
  if (runProgram(environment, *state) != 0)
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
