/*
 * Gives the programs one way to answer for themselves and one way to fail. A short text goes out
 * through writeProgramText, and a failure of any kind handled here ends in writeFaultLine and the
 * shell's faultStatus. prepareStagingProgram changes the process's signal handling, so it belongs
 * before the work whose files it guards.
 */
#include "io/program_shell.h"

#include <csignal>
#include <new>

#include "io/console.h"
#include "io/staging_cleanup.h"
#include "io/version.h"

namespace ringfocus {

void writeFaultLine(const ProgramShell& shell, std::ostream& err,
                    std::string_view text) {
  err << shell.name << ": " << withControlsEscaped(text) << '\n';
  err.flush();
}

int writeProgramText(const ProgramShell& shell, std::string_view text,
                     std::ostream& out, std::ostream& err) {
  out << text;
  // The flush comes before the test: a buffered stream may accept text and fail when it is pushed
  // out.
  out.flush();
  if (out) return 0;
  writeFaultLine(shell, err, "write failure: standard output");
  return shell.faultStatus;
}

std::optional<int> answerHelpOrVersion(const ProgramShell& shell,
                                       const std::vector<std::string>& args,
                                       std::ostream& out, std::ostream& err) {
  // With "--help" and a second argument nothing is answered, and the caller goes on with its own
  // parsing.
  if (args.size() != 1) return std::nullopt;
  if (args[0] == "--help" || args[0] == "-h")
    return writeProgramText(shell, shell.help, out, err);
  if (args[0] == "--version") {
    return writeProgramText(
        shell, std::string(shell.name) + " " + programVersion() + "\n", out,
        err);
  }
  return std::nullopt;
}

int reportEscapedFault(const ProgramShell& shell, std::ostream& err,
                       const FatalFault* fault) {
  // runGuarded passes null for std::bad_alloc, which carries no file name or text.
  if (fault == nullptr) {
    writeFaultLine(shell, err, kOutOfMemory);
  } else if (fault->fileName().empty()) {
    writeFaultLine(shell, err, fault->fault());
  } else {
    // The file name and the fault are escaped as one text.
    writeFaultLine(shell, err, fault->fileName() + ": " + fault->fault());
  }
  return shell.faultStatus;
}

void prepareStagingProgram() {
  installStagingCleanup();
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace ringfocus
