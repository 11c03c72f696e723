/*
 * Turns a command line into one study run and an exit status. The arguments are first offered to
 * the shared help and version answer, then parsed into options, and only then is the study file
 * read, parsed and run with settings built from those options and the environment. Results go to
 * the output stream, while faults, progress and the summary go to the error stream. Bad options
 * and study errors end in a single fault line and status 2, and the whole sequence runs inside the
 * shell's guard.
 */
#include "study/study_program.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <optional>

#include "io/program_shell.h"
#include "study/progress_line.h"
#include "study/study_error.h"
#include "study/study_file.h"
#include "study/study_run.h"
#include "workers/table_workers.h"

namespace ringfocus::study {
namespace {

// An empty study means none has been seen yet; parseOptions relies on this to spot a second file
// and a missing one.
struct Options {
  enum class Action { kRun, kHelp, kVersion } action = Action::kRun;
  std::string study;
  std::string outputDir;  // empty: beside the study file
  bool force = false;     // --force: past the physical-optics work limit
};

// On failure the result is empty and error holds a bare phrase, to which runStudy adds the usage
// hint. Options and the study file may come in either order.
std::optional<Options> parseOptions(const std::vector<std::string>& args,
                                    std::string& error) {
  Options o;
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    o.action = Options::Action::kHelp;
    return o;
  }
  if (args.size() == 1 && args[0] == "--version") {
    o.action = Options::Action::kVersion;
    return o;
  }
  bool outputGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o") {
      // The repeat is tested together with the missing value, so "-o a -o" reports "-o given
      // twice" rather than a missing folder.
      if (i + 1 == args.size() || outputGiven) {
        error = outputGiven ? "-o given twice" : "-o needs a folder";
        return std::nullopt;
      }
      // The increment consumes the folder, so the loop never examines it as an option: "-o --force
      // x.toml" names a folder called "--force" and leaves force false.
      o.outputDir = args[++i];
      outputGiven = true;
      if (o.outputDir.empty()) {
        error = "-o needs a folder";
        return std::nullopt;
      }
    } else if (args[i] == "--force") {
      o.force = true;
    } else if (o.study.empty() && !args[i].empty() &&
               (args[i][0] != '-' || args[i] == "-")) {
      o.study = args[i];
    } else {
      // A second file lands here because study is already filled: "a.toml b.toml" gives "one study
      // file only", while "-x" gives "unknown option -x".
      error = args[i].empty() || args[i][0] != '-'
                  ? "one study file only"
                  : "unknown option " + args[i];
      return std::nullopt;
    }
  }
  if (o.study.empty()) {
    error = "no study file";
    return std::nullopt;
  }
  return o;
}

}  // namespace

// The exit statuses promised here are runStudy's return values, so change them together.
const char* const kStudyHelp =
    "Usage: ringfocus-study STUDY.toml [-o DIR] [--force]\n"
    "       ringfocus-study --help | --version\n"
    "\n"
    "Evaluates the family of ring-focus designs that STUDY.toml describes\n"
    "(up to two of focal_length, subreflector_diameter and the f/D or\n"
    "subtended angle as ranges or arrays of values) with one feed, finds the\n"
    "best design without a warning and refines it between the grid points.\n"
    "Writes, named after the study file's stem NAME, into DIR (default:\n"
    "beside the study file):\n"
    "  NAME.csv       one row per design\n"
    "  NAME.json      the study, every design, the grid and refined bests\n"
    "  NAME.html      efficiency map, cuts, the best design and its budget\n"
    "  NAME-best.txt  answers that run the chosen design in ringfocus\n"
    "with an analysis NAME-physical-optics.csv, with [tolerance]\n"
    "NAME-tolerance.csv, and with [outputs] cad = true the chosen design\n"
    "for CAD:\n"
    "  NAME-best.step, NAME-best-main.stl, NAME-best-sub.stl, NAME-best.dxf\n"
    "The chosen design is the best by the study's analysis; standard error\n"
    "ends with a line naming it.\n"
    "All or nothing: on a fault nothing is written. Exit status 0 when the\n"
    "files are written, 2 on a fault in the study, its pattern file, the\n"
    "command line or the outputs. RINGFOCUS_THREADS sets the worker count.\n"
    "A study by physical optics whose estimated work passes a fixed limit\n"
    "is refused with its estimate; --force runs it.\n"
    "See man ringfocus-study.\n";

int runStudy(const std::vector<std::string>& args, std::ostream& out,
             std::ostream& err) {
  const ProgramShell shell{"ringfocus-study", 2, kStudyHelp};
  return runGuarded(shell, err, [&] {
    if (const std::optional<int> answered =
            answerHelpOrVersion(shell, args, out, err))
      return *answered;
    std::string error;
    const std::optional<Options> options = parseOptions(args, error);
    if (!options) {
      writeFaultLine(shell, err, error + " (ringfocus-study --help for usage)");
      return 2;
    }
    try {
      // The path is passed along with the text read from it, since the text alone does not say
      // which file it came from.
      const StudyFile study = parseStudyFile(
          readWholeFile(options->study, kMaxStudyBytes), options->study);
      RunSettings settings;
      settings.outputDir = options->outputDir;
      settings.force = options->force;
      settings.workers = tableWorkersFromEnvironment(err);
      // A progress line only for a person watching the real standard error.
      if (&err == &std::cerr && ::isatty(STDERR_FILENO))
        settings.progress = &err;
      // getenv yields null when the variable is unset, and progressDelay receives that null as it
      // is.
      settings.progressDelay =
          progressDelay(std::getenv("RINGFOCUS_PROGRESS_DELAY"));
      settings.summary = &err;
      runStudyFile(study, settings, out);
    } catch (const StudyError& e) {
      // A key, a file name or an option may hold control characters: the
      // line stays one line and cannot drive the terminal.
      writeFaultLine(shell, err, e.text());
      return 2;
    }
    // The files are in place; their names are what a script reads next.
    out.flush();
    // Buffered names may fail to reach a full disk or closed pipe until the flush, so testing the
    // stream earlier could return 0 with the list lost. Status 2 here does not mean the study's
    // files are absent.
    if (!out) {
      writeFaultLine(shell, err,
                     "cannot write: standard output (the names of the "
                     "files written)");
      return 2;
    }
    return 0;
  });
}

}  // namespace ringfocus::study
