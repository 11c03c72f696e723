/*
 * Sorts the arguments into a request for a text or a list of file names, and supplies the two
 * texts. An argument that is not recognized is no error here: it becomes a file name.
 */
#include "dialog/command_line.h"

#include <utility>

#include "io/version.h"

namespace ringfocus {

// Works on its own copy of the arguments, which it shortens and then moves into the result.
CommandLine parseCommandLine(std::vector<std::string> arguments) {
  // The options are tested before "--" is dropped. With "--" and "--help" the size is 2, so this
  // test is passed over and "--help" is left as a file name.
  if (arguments.size() == 1) {
    if (arguments[0] == "--help" || arguments[0] == "-h")
      return {CommandLineRequest::kHelp, {}};
    if (arguments[0] == "--version") return {CommandLineRequest::kVersion, {}};
  }
  // "--" ends the options, so that a file may be named "--help".
  if (!arguments.empty() && arguments[0] == "--")
    arguments.erase(arguments.begin());
  return {CommandLineRequest::kRunDialog, std::move(arguments)};
}

// The view stays valid for the whole run because it refers to a string literal. The first )" in
// the text would end that literal.
std::string_view helpText() {
  return R"(Usage: ringfocus [--] [FILE...]
       ringfocus --help | -h | --version
Designs a ring-focus antenna, a displaced-axis dual-offset Gregorian
reflector, in a dialog: from the focal length, the two diameters and the
feed's f/D it reports the dimensions, then on request a machining table,
Ticra and CHAMP profile exports, feed losses, patterns and loss sweeps.

Answers are read from standard input, one a line: at a terminal a refused
answer is asked again; from an answers file (ringfocus < answers.txt) the
answers are echoed and a refused one is a fatal fault.
A file-name answer left blank takes the next FILE; a first argument -- is
dropped, so that the names after it are taken as they are.

Files: the report, named first, records every design; each Ticra or CHAMP
export writes a file of its own. Lines end in CR LF.
Exit status: 0 at the normal end (a focal length of 0 or less, then "Stop -
Program terminated."); 1 after a fatal fault, shown on standard error as
"ringfocus: <fault>[: <file>]".
Environment: RINGFOCUS_THREADS, the threads for long tables (default: the
CPUs the process may run on, at most 64; 1 turns threads off).

The questions, the files' layouts and the faults: man ringfocus.
)";
}

// Returns a string of its own, since the text is put together at the call.
std::string versionText() {
  return std::string("ringfocus ") + programVersion() + "\n";
}

}  // namespace ringfocus
