// libFuzzer target: the bytes are everything typed at the console in one
// whole session, run in-process on in-memory files. A session must end
// normally or with one fatal fault (tests/checked_session.h); anything
// else aborts, and so does a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "checked_session.h"

namespace {

// Each file at most 256 KiB, all of them 1 MiB, the display 64 MiB: with
// input bounded by -max_len this bounds every session's time and memory
// (a table costs a row of report per row computed).
constexpr std::size_t kDisplayLimit = 64u << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace ringfocus::testing;
  std::stringbuf input(std::string(reinterpret_cast<const char*>(data), size));
  TailBuffer display(kDisplayLimit);
  ringfocus::MemoryFileSystem files = preparedFiles();
  // Answers echoed, as when the input is not a terminal.
  const CheckedSession session =
      runCheckedSession(input, display, files, {"arg.txt", "  "}, true);
  if (!session.violation.empty()) {
    std::fprintf(stderr, "session ended wrongly: %s\nerrors: %s\n",
                 session.violation.c_str(), session.errors.c_str());
    std::abort();
  }
  return 0;
}
