// What the three programs share around their work: --help and --version,
// the one form of a fault line, memory exhaustion, and for the study and
// the viewer the signals of a run that stages files.
#pragma once

#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "io/fatal.h"

namespace ringfocus {

inline constexpr std::string_view kOutOfMemory = "out of memory";

struct ProgramShell {
  std::string_view name;  // "ringfocus-study", shown before each fault
  int faultStatus;        // the exit status of a fault
  std::string_view help;  // the text of --help
};

// The fault line: "NAME: TEXT" with the text's control characters escaped
// (withControlsEscaped), then a line end, flushed.
void writeFaultLine(const ProgramShell& shell, std::ostream& err,
                    std::string_view text);

// Writes `text` (the help or the version) to `out`: 0, or the fault status
// with a fault line when standard output cannot take it (a full disk, a
// closed pipe).
int writeProgramText(const ProgramShell& shell, std::string_view text,
                     std::ostream& out, std::ostream& err);

// --help or -h, or --version, as the only argument: its text written as
// by writeProgramText; otherwise nothing.
std::optional<int> answerHelpOrVersion(const ProgramShell& shell,
                                       const std::vector<std::string>& args,
                                       std::ostream& out, std::ostream& err);

// Runs `work` and returns its status; a FatalFault ("FILE: fault") or
// memory exhaustion ("out of memory") that escapes it becomes a fault line
// and the fault status. Whatever `work` staged is removed as the fault
// unwinds.
// (A template, so that nothing is allocated before the guard stands.)
template <typename Work>
int runGuarded(const ProgramShell& shell, std::ostream& err, Work&& work);

// The fault line of a fault that escaped a run; the fault status.
int reportEscapedFault(const ProgramShell& shell, std::ostream& err,
                       const FatalFault* fault);

// For a program that stages files (the study and the viewer, never the
// module): what it staged is removed when SIGINT, SIGTERM, SIGHUP or
// SIGXFSZ ends it, and a closed pipe on standard output is a failed write
// that the program reports rather than a silent end.
void prepareStagingProgram();

template <typename Work>
int runGuarded(const ProgramShell& shell, std::ostream& err, Work&& work) {
  try {
    return work();
  } catch (const FatalFault& fault) {
    return reportEscapedFault(shell, err, &fault);
  } catch (const std::bad_alloc&) {
    return reportEscapedFault(shell, err, nullptr);
  }
}

}  // namespace ringfocus
