/*
 * Runs the whole program in-process on a given input buffer and decides whether it ended in a
 * permitted way. runCheckedSession wraps the caller's files in size limits, passes the display as
 * the output stream and turns an escaping exception into a violation. If nothing escaped,
 * checkErrors compares the exit status with the error text and the end of the display, and then
 * checkFiles inspects the files left behind. The first violation found is the one reported, and an
 * empty one means the session passed.
 */
#include "checked_session.h"

#include <algorithm>
#include <exception>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string_view>

#include "dialog/design_dialog.h"
#include "dialog/dialog_memory.h"

namespace ringfocus::testing {
namespace {

// Every fault the program may state; anything else reaching the user (a
// library's exception text, say) is a fault of the program.
constexpr std::string_view kKnownFaults[] = {
    "end-of-file during read",
    "answer longer than 1048576 characters",
    "list-directed I/O syntax error",
    "input conversion error",
    "file not found",
    "access not allowed",
    "no such device",
    "file name specification error",
    "too many open files",
    "open failure",
    "file already open",
    "write to READONLY file",
    "write failure",
    "Diameter must be positive",
    "Effective f/D must not be zero",
    "Effective f/D must be finite",
    "Beamwidth must be between 0 and 360",
    "Frequency must be positive",
    "Frequency must be between 0.1 and 3000 GHz",
    "Unit code must be 1, 2, 3 or 4",
    "Enter 1 or 2",
    "At most 2001 rows",
    "At most 1000000 rows",
};

// The faults that are no answer's: a scripted run names no input line for
// them.
constexpr std::string_view kFileFaults[] = {"write failure"};

constexpr std::string_view kEndLine = "Stop - Program terminated.\n";

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         text.substr(text.size() - end.size()) == end;
}

// A failed run states one fault line; from a script, a fault of an answer
// is followed by the line naming where the answers stood.
std::string checkErrors(int status, const std::string& errors,
                        const std::string& tail, bool scripted) {
  if (status == 0) {
    if (!errors.empty()) return "status 0 with errors: " + errors;
    if (!endsWith(tail, kEndLine)) return "status 0 without the end line";
    return {};
  }
  if (status != 1) return "exit status " + std::to_string(status);
  constexpr std::string_view kPrefix = "ringfocus: ";
  const std::size_t lines = std::count(errors.begin(), errors.end(), '\n');
  // The prefix test comes first because it fails on an empty text, for which back() would be
  // undefined.
  if (errors.rfind(kPrefix, 0) != 0 || errors.back() != '\n' || lines < 1 ||
      lines > 2)
    return "status 1 without one fault line: '" + errors + "'";
  // Runs to the end of the error text and is compared by its start only, so a known fault may be
  // followed by details such as a file name.
  const std::string_view fault =
      std::string_view(errors).substr(kPrefix.size());
  const auto startsFault = [&](std::string_view text) {
    return fault.rfind(text, 0) == 0;
  };
  if (!std::any_of(std::begin(kKnownFaults), std::end(kKnownFaults),
                   startsFault))
    return "unknown fault: " + errors;
  const bool answerFault =
      !std::any_of(std::begin(kFileFaults), std::end(kFileFaults), startsFault);
  // With a single line this equals the length of the text: "ringfocus: write failure\n" has 25
  // characters and gives 25. substr allows that position and returns an empty place.
  const std::size_t second = errors.find('\n') + 1;
  const std::string_view place = std::string_view(errors).substr(second);
  if (lines == 2) {
    if (!scripted || !answerFault) return "a place line where none belongs";
    const bool placed = (place.rfind("ringfocus: input line ", 0) == 0 ||
                         place.rfind("ringfocus: after input line ", 0) == 0) &&
                        place.find(", answering \"") != std::string_view::npos;
    if (!placed) return "a second line that names no place: " + errors;
  } else if (scripted && answerFault) {
    return "a scripted answer's fault without its place: " + errors;
  }
  // Whether the end line was shown cannot be told here: an echoed answer
  // may spell it.
  return {};
}

// Whatever happened, every file is closed and holds whole CR LF lines.
std::string checkFiles(const MemoryFileSystem& files) {
  for (const auto& [name, file] : files.files()) {
    if (file.open) return "file left open: " + name;
    const std::string& text = file.content;
    if (!text.empty() && !endsWith(text, "\r\n"))
      return "file ends inside a line: " + name;
    // Looks at every line feed, since the test above covers only the last one. The check for
    // position 0 keeps text[at - 1] inside the string.
    for (std::size_t at = text.find('\n'); at != std::string::npos;
         at = text.find('\n', at + 1))
      if (at == 0 || text[at - 1] != '\r') return "bare line feed in " + name;
  }
  return {};
}

}  // namespace

// checkFiles also reads files that the session never touched, so prepared contents must end in CR
// LF. The refusal text has to begin like an entry of kKnownFaults, or a session that reports it
// counts as failed.
MemoryFileSystem preparedFiles() {
  MemoryFileSystem files;
  files.create("old.txt", "an earlier report\r\nof two lines\r\n");
  files.create("ro.txt", "read only\r\n", true);
  files.refuseOpen("nodir/x.txt", "file not found");
  files.limitSize("small.txt", 700);
  return files;
}

std::string TailBuffer::tail() const { return kept_; }

std::string TailBuffer::lastLine() const {
  const std::size_t end = kept_.find_last_of("\n\r\f");
  return end == std::string::npos ? kept_ : kept_.substr(end + 1);
}

// No put area is ever set, so single characters arrive here and take the same counting and
// trimming path as blocks. For eof the result is 0, because returning eof would signal failure.
TailBuffer::int_type TailBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return 0;
  const char one = traits_type::to_char_type(c);
  xsputn(&one, 1);
  return c;
}

std::streamsize TailBuffer::xsputn(const char* text, std::streamsize count) {
  const auto n = static_cast<std::size_t>(count);
  written_ += n;
  if (written_ > limit_) throw OutputRunaway{};
  if (n >= kKept) {
    kept_.assign(text + (n - kKept), kKept);
  } else {
    kept_.append(text, n);
    // Trims only past 1024 characters, so short writes do not shift the text each time: 1000 kept
    // plus 100 new make 1100, and 588 are erased to leave 512.
    if (kept_.size() > 2 * kKept) kept_.erase(0, kept_.size() - kKept);
  }
  return count;
}

std::unique_ptr<LineFile> BoundedFileSystem::open(const std::string& name) {
  std::size_t used = 0;
  for (const auto& [other, file] : files_.files())
    if (other != name) used += file.content.size();
  // The comparison prevents the unsigned subtraction from wrapping to a huge allowance once the
  // other files have used up the total.
  const std::size_t left = used < total_ ? total_ - used : 0;
  std::unique_ptr<LineFile> file = files_.open(name);
  // A limit set beforehand (a nearly full disk) stays when it is lower.
  const std::size_t before = files_.files().at(name).capacity;
  // With the default limits and 900 KB in other files, 1024 - 900 = 124 KB are left, which is
  // lower than the 256 KB for one file and so becomes the limit.
  files_.limitSize(name, std::min({before, perFile_, left}));
  return file;
}

CheckedSession runCheckedSession(std::streambuf& input, TailBuffer& display,
                                 MemoryFileSystem& files,
                                 std::vector<std::string> arguments,
                                 bool echoInput, const SessionLimits& limits) {
  CheckedSession result;
  std::istream in(&input);
  std::ostream out(&display);
  out.exceptions(std::ios::badbit);  // lets OutputRunaway through
  std::ostringstream errors;
  BoundedFileSystem bounded(files, limits.fileBytes, limits.allFileBytes);
  ProgramEnvironment environment{in,
                                 out,
                                 errors,
                                 bounded,
                                 std::move(arguments),
                                 echoInput,
                                 limits.tableWorkers};
  auto memory = std::make_unique<DialogMemory>();
  try {
    // If this throws, exitStatus stays -1 and the violation set by the handler keeps both checks
    // below from running.
    result.exitStatus = runProgram(environment, *memory);
  } catch (const TailBuffer::OutputRunaway&) {
    result.violation = "display grew past its limit without input";
  } catch (const std::exception& error) {
    result.violation = std::string("exception escaped: ") + error.what();
  } catch (...) {
    result.violation = "unknown exception escaped";
  }
  result.errors = errors.str();
  result.consoleTail = display.tail();
  if (result.violation.empty())
    result.violation = checkErrors(result.exitStatus, result.errors,
                                   result.consoleTail, echoInput);
  if (result.violation.empty()) result.violation = checkFiles(files);
  return result;
}

}  // namespace ringfocus::testing
