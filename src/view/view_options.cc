/*
 * Turns the viewer's argument list into a ViewOptions in one pass from left to right, and holds
 * the text that help prints. Each argument is tried as help or version, then as an option with a
 * value, then as an unknown option, and what remains is the report's path. The first wrong
 * argument ends the pass with its reason in `error`. What depends on the whole list, a report
 * being named and --unit having its --cad, is checked after the loop. No file is touched here.
 */
#include "view/view_options.h"

namespace ringfocus::view {

// The extern declaration in the header gives this const pointer external linkage, so
// view_program.cc can use it. The text starts right after the opening parenthesis, so no blank
// line is printed first.
const char* const kViewHelp =
    R"(Usage: ringfocus-view REPORT [-o PAGE] [--svg DIR] [--csv DIR] [--json FILE]
                      [--cad DIR [--unit m|mm|in|ft]]

Reads a report written by the ringfocus dialog and shows every design in it:
a page of figures (inputs and dimensions, a to-scale cross-section with a
ray fan and a design check, the machining profile, each feed's aperture
illumination, every pattern table and loss sweep), and the report's tables
as data.

Options:
  -o PAGE      write the page to PAGE (- for standard output); without -o
               the page goes beside the report, REPORT with its extension
               replaced by .html
  --svg DIR    also write each figure as its own SVG file into DIR
  --csv DIR    also write each table as a CSV file into DIR
  --json FILE  also write every design and table as JSON (- for standard
               output)
  --cad DIR    also write each design's reflectors for CAD into DIR: the
               STEP model (designN.step), an STL mesh of each reflector
               (designN-main.stl, designN-sub.stl) and the DXF profiles
               (designN.dxf), in the unit the report's pattern tables name
  --unit U     the unit of the CAD files where the report names none: m, mm,
               in or ft; without it such files are in metres, as standard
               error and each file's header say
  --help       show this help and exit
  --version    show the version and exit

Files are named after the design and the table, in report order:
design1-cross-section.svg, design1-pattern2.csv, design2-sweep.csv, ...
Every file written is named on standard output, one a line (on standard
error when an output goes to standard output). The page is one HTML file
with its figures and styles inline; it needs no network and no script.

Exit status: 0 success; 1 when --cad wrote nothing; 2 when the report
cannot be read or is not a report, an option is wrong, or an output cannot
be written (standard error says why); then no output is changed. Outputs
are renamed into place only once all are complete; a symbolic link, FIFO
or device as an output, or two outputs naming one file, are refused.

See also: man ringfocus-view, and the README's section "Seeing a design".
)";

std::optional<ViewOptions> parseViewOptions(
    const std::vector<std::string>& args, std::string& error) {
  ViewOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Returns at once, so what follows is not checked: "--help --bogus" shows the help, while
    // "--bogus --help" is an error.
    if (a == "--help" || a == "-h") {
      options.action = ViewOptions::Action::kHelp;
      return options;
    }
    if (a == "--version") {
      options.action = ViewOptions::Action::kVersion;
      return options;
    }
    const bool takesValue = a == "-o" || a == "--svg" || a == "--csv" ||
                            a == "--json" || a == "--cad" || a == "--unit";
    if (takesValue) {
      // An empty value is refused because an empty page already means "beside the report".
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "option " + a + " needs a value";
        return std::nullopt;
      }
      // Stepping `i` consumes the value whatever it looks like: "-o -" names standard output, and
      // "-o --help" names a page. A repeated option keeps its last value.
      const std::string& value = args[++i];
      if (a == "-o") options.page = value;
      if (a == "--svg") options.svgDir = value;
      if (a == "--csv") options.csvDir = value;
      if (a == "--json") options.json = value;
      if (a == "--cad") options.cadDir = value;
      if (a == "--unit") {
        if (value != "m" && value != "mm" && value != "in" && value != "ft") {
          error = "--unit must be m, mm, in or ft";
          return std::nullopt;
        }
        options.unit = value;
      }
      continue;
    }
    // A lone "-" passes as a report path. "--svg=DIR" ends here, since a value must be its own
    // argument.
    if (a.size() > 1 && a[0] == '-') {
      error = "unknown option " + a;
      return std::nullopt;
    }
    // An empty `report` means none so far, so an empty argument does not count as one.
    if (!options.report.empty()) {
      error = "one report at a time (" + options.report + ", " + a + ")";
      return std::nullopt;
    }
    options.report = a;
  }
  if (options.report.empty()) {
    error = "no report named";
    return std::nullopt;
  }
  // Checked after the loop so that --unit may come before --cad.
  if (options.unit && !options.cadDir) {
    error = "--unit is the CAD files' unit: it needs --cad";
    return std::nullopt;
  }
  return options;
}

}  // namespace ringfocus::view
