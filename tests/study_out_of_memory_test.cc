// Memory exhaustion met anywhere in a study once its file is read: the
// allocation that fails is chosen by this binary's own operator new, at
// points spread over the run, and each time the study says "out of memory",
// exits with its fault status and leaves the disk as it found it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "study/study_file.h"
#include "study/study_program.h"

namespace {

// Allocations counted while armed; the one numbered failAt fails.
std::atomic<bool> armed{false};
std::atomic<long> allocations{0};
std::atomic<long> failAt{0};  // 0: none fails

void* allocate(std::size_t size) {
  if (armed.load(std::memory_order_relaxed)) {
    const long n = allocations.fetch_add(1) + 1;
    if (n == failAt.load()) throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// These operators allocate with malloc, so free is the match. Once they are
// inlined into a new-expression, GCC sees operator new's pointer reach free
// and warns of a mismatch that is not one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace ringfocus::study {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    names.push_back(e.path().lexically_relative(dir).string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(StudyOutOfMemoryTest, AFailedAllocationAnywhereLeavesNothing) {
  ::setenv("RINGFOCUS_THREADS", "1", 1);
  const fs::path dir = fs::temp_directory_path() /
                       ("ringfocus_study_oom_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A grid with a best, so that every output is written.
  std::ofstream(dir / "s.toml")
      << "units = \"m\"\nfocal_length = 8\ndiameter = 20\n"
         "subreflector_diameter = { from = 2, to = 4, step = 0.5 }\n"
         "effective_f_over_d = { from = 0.5, to = 0.7, step = 0.05 }\n"
         "frequency_ghz = 10\n[feed]\nbeamwidth = 60\nlevel = 10\n";
  const std::vector<std::string> args = {(dir / "s.toml").string(), "-o",
                                         (dir / "new" / "deep").string()};
  const std::vector<std::string> before = listing(dir);

  // The whole run once, to count its allocations.
  std::ostringstream out, err;
  allocations = 0;
  armed = true;
  const int status = runStudy(args, out, err);
  armed = false;
  ASSERT_EQ(status, 0) << err.str();
  const long total = allocations.load();
  ASSERT_GT(total, 100);
  fs::remove_all(dir / "new");
  // The TOML library ends the process when an allocation fails inside its
  // parser, so the failures start after the study file is read: past the
  // allocations that reading it takes alone, with room for the command
  // line's before it.
  allocations = 0;
  armed = true;
  (void)parseStudyFile(readWholeFile(args[0], kMaxStudyBytes), args[0]);
  armed = false;
  const long reading = allocations.load() + 100;
  ASSERT_LT(reading, total / 2);

  // Every hundredth of the rest of the run up to its last tenth (after the
  // commit only the names are left to write).
  for (int percent = 0; percent <= 90; ++percent) {
    const double share = percent / 100.0;
    SCOPED_TRACE(share);
    std::ostringstream o, e;
    allocations = 0;
    failAt = reading +
             static_cast<long>(share * static_cast<double>(total - reading));
    armed = true;
    const int s = runStudy(args, o, e);
    armed = false;
    failAt = 0;
    EXPECT_EQ(s, 2);
    EXPECT_EQ(e.str(), "ringfocus-study: out of memory\n");
    EXPECT_EQ(listing(dir), before);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ringfocus::study
