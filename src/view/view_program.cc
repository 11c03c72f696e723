#include "view/view_program.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <ostream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <variant>

#include "cad/reflector_profiles.h"
#include "cad/step/cad_files.h"
#include "cad/step/step_model.h"
#include "design/geometry/exact_design.h"
#include "io/console.h"
#include "io/disk_files.h"
#include "io/fatal.h"
#include "io/output_set.h"
#include "io/program_shell.h"
#include "io/version.h"
#include "view/data_tables.h"
#include "view/design_units.h"
#include "view/design_view.h"
#include "view/json_writer.h"
#include "view/page_writer.h"
#include "view/report_names.h"
#include "view/view_options.h"

namespace ringfocus::view {
namespace {

namespace fs = std::filesystem;
const ProgramShell kShell{"ringfocus-view", 2, kViewHelp};
const std::string kSvgGroup = "ringfocus-view svg";
const std::string kCsvGroup = "ringfocus-view csv";

// A report that is not a regular file (a pipe, a terminal) cannot be read
// again, so it is held in memory up to this size.
constexpr std::size_t kHeldReportLimit = 64u << 20;

// The report, read as often as the outputs need: a regular file from the
// disk each time, anything else once into memory.
class ReportSource {
 public:
  explicit ReportSource(std::string path) : path_(std::move(path)) {
    files_.waitForWriters();
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) cannotRead(std::strerror(errno));
    if (S_ISDIR(info.st_mode)) cannotRead("is a directory");
    if (!S_ISREG(info.st_mode)) hold();
  }

  // Reads the report once more, handing on each design.
  std::variant<Report, ReportFault> read(
      const std::function<void(Design&)>& onDesign) {
    if (held_) {
      TextLines lines(*held_);
      return readReportDesigns(lines, onDesign);
    }
    files_.setReadLimits(ReaderLines::readerLimits());
    const std::unique_ptr<LineReader> in = open();
    ReaderLines lines(*in);
    return readReportDesigns(lines, onDesign);
  }

 private:
  [[noreturn]] void cannotRead(const std::string& why) const {
    throw FatalFault("cannot read: " + why, path_);
  }
  std::unique_ptr<LineReader> open() {
    try {
      return files_.read(path_);
    } catch (const OpenFault& fault) {
      cannotRead(std::strerror(fault.error()));
    }
  }
  // Held as the lines give it; TextLines splits it again. Lines are not
  // bounded here (the file is): a long line is the report reader's fault,
  // with its line number.
  void hold() {
    ReadLimits limits;
    limits.maxLineBytes = kHeldReportLimit;
    limits.maxFileBytes = kHeldReportLimit;
    files_.setReadLimits(limits);
    const std::unique_ptr<LineReader> in = open();
    held_ = std::make_unique<std::string>();
    try {
      std::string line;
      while (in->next(line)) {
        *held_ += line;
        if (!in->lastLineUnended()) {
          *held_ += '\n';
        } else if (line.empty()) {
          // A lone CR after the last LF: still a line cut short.
          *held_ += '\r';
        }
      }
    } catch (const FatalFault& fault) {
      if (fault.fault() != "file too large") cannotRead("read error");
      cannotRead("not a regular file and longer than " +
                 std::to_string(kHeldReportLimit >> 20) +
                 " MiB; give the report as a file");
    }
  }

  DiskFileSystem files_;
  std::string path_;
  std::unique_ptr<std::string> held_;
};

// The outputs of one run, all or nothing; the names to show once they are
// written, page first, then the SVG, CSV and JSON files.
class ViewOutputs {
 public:
  explicit ViewOutputs(const std::string& report) {
    set_.addInput(report, "the report itself");
  }

  // The per-design files of --svg and --csv are a group in their folder:
  // those of an earlier run that this one does not write are removed.
  void claim(const std::string& folder, const std::string& group) {
    set_.claim(folder, group);
  }

  std::size_t add(const std::string& path, std::vector<std::string>& names,
                  const std::string& group = {}) {
    const std::size_t index = set_.add(path, group);
    if (path != OutputSet::kStandardOutput) names.push_back(path);
    toStandardOutput_ = toStandardOutput_ || path == OutputSet::kStandardOutput;
    return index;
  }
  // One whole file, written and released at once.
  void whole(const std::string& path, std::string_view text,
             std::vector<std::string>& names, const std::string& group) {
    const std::size_t index = add(path, names, group);
    set_.write(index, text);
    set_.finish(index);
  }
  void write(std::size_t index, std::string_view text) {
    set_.write(index, text);
  }
  void commit(std::ostream& out, std::ostream& err) {
    set_.commit(out);
    std::ostream& shown = toStandardOutput_ ? err : out;
    for (const auto* list : {&page, &svg, &csv, &json, &cad}) {
      for (const std::string& name : *list)
        shown << withControlsEscaped(name) << '\n';
    }
    for (const std::string& name : set_.removed())
      shown << "removed " << withControlsEscaped(name) << '\n';
  }

  std::vector<std::string> page, svg, csv, json, cad;

 private:
  OutputSet set_;
  bool toStandardOutput_ = false;
};

// The CAD files of a design that can be drawn, named designN.step,
// designN-main.stl, designN-sub.stl and designN.dxf; false, with a note on
// `err` saying why, for a design that has none.
bool writeCad(const std::string& dir, const std::optional<std::string>& unit,
              const DesignView& view, ViewOutputs& outputs, std::ostream& err) {
  const std::string stem = "design" + std::to_string(view.number);
  auto skipped = [&](const std::string& why) {
    err << kShell.name << ": " << stem << ": no CAD files: " << why << '\n';
    return false;
  };
  if (!view.solved) {
    // The page's sentence, as a clause: "the report gives no value ...".
    std::string why = view.rebuilt.whyNot;
    if (why.empty()) why = "its dimensions are not numbers";
    if (why.back() == '.') why.pop_back();
    if (why[0] >= 'A' && why[0] <= 'Z') why[0] = static_cast<char>(why[0] + 32);
    return skipped(withControlsEscaped(why));
  }
  const SolvedGeometry& s = view.solved->geometry;
  const std::optional<ExactDesign> design =
      solveExactDesign({s.focalLength, s.mainDiameter, s.subDiameter,
                        feedHalfAngleOfFD(s.effectiveFD)});
  if (!design || !cadModel(*design, defaultThickness(*design)))
    return skipped("its dimensions describe no pair of solids");
  CadRequest request;
  // The report's own unit wins: its numbers are in it.
  request.unit = !view.unit.empty() ? view.unit : unit ? *unit : "m";
  request.unitAssumed = view.unit.empty() && !unit;
  if (request.unitAssumed) {
    err << kShell.name << ": " << stem
        << ": the report names no length unit: its CAD files are in metres "
           "(--unit names another)\n";
  } else if (!view.unit.empty() && unit && *unit != view.unit) {
    err << kShell.name << ": " << stem << ": the report's lengths are in "
        << view.unit << ": its CAD files are too, not in " << *unit << '\n';
  }
  request.name = stem + ".step";
  request.step = stepAvailable();
  const CadFiles files = cadFiles(*design, request);
  const fs::path folder(dir);
  if (request.step) {
    outputs.whole((folder / (stem + ".step")).string(), files.step, outputs.cad,
                  {});
  } else if (view.number == 1) {
    err << kShell.name << ": " << kStepMissing << '\n';
  }
  outputs.whole((folder / (stem + "-main.stl")).string(), files.mainStl,
                outputs.cad, {});
  outputs.whole((folder / (stem + "-sub.stl")).string(), files.subStl,
                outputs.cad, {});
  outputs.whole((folder / (stem + ".dxf")).string(), files.dxf, outputs.cad,
                {});
  return true;
}

// The report read again: each design as the outputs show it.
// Returns the number of designs whose CAD files were written.
int writeDesigns(const ViewOptions& o, ReportSource& source,
                 const Report& summary, ViewOutputs& outputs, std::size_t page,
                 std::optional<std::size_t> json, std::ostream& err) {
  int cadDesigns = 0;
  if (summary.designCount > 1) {
    int number = 0;
    source.read([&](Design& design) {
      DesignView title;
      title.design = &design;
      title.number = ++number;
      title.unit = designUnit(design);
      outputs.write(page, pageContentsEntry(title));
    });
  }
  outputs.write(page, pageHeaderEnd(summary));
  int number = 0;
  const auto again = source.read([&](Design& design) {
    std::vector<DesignView> one;
    one.push_back(designView(design, ++number));
    const DesignView& view = one.front();
    outputs.write(page, designSection(view, summary));
    if (o.svgDir) {
      for (const Figure* f : view.figures()) {
        outputs.whole((fs::path(*o.svgDir) / (f->name + ".svg")).string(),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + f->svg,
                      outputs.svg, kSvgGroup);
      }
    }
    if (o.csvDir) {
      for (const DataTable& t : dataTables(one)) {
        outputs.whole((fs::path(*o.csvDir) / (t.name + ".csv")).string(),
                      csvText(t), outputs.csv, kCsvGroup);
      }
    }
    if (json) outputs.write(*json, jsonDesign(view));
    if (o.cadDir && writeCad(*o.cadDir, o.unit, view, outputs, err))
      ++cadDesigns;
  });
  const Report* read = std::get_if<Report>(&again);
  if (!read || read->designCount != summary.designCount ||
      read->lineCount != summary.lineCount) {
    throw FatalFault("changed while it was read", o.report);
  }
  return cadDesigns;
}

int view(const ViewOptions& o, std::ostream& out, std::ostream& err) {
  ReportSource source(o.report);
  auto first = source.read([](Design&) {});
  if (const ReportFault* fault = std::get_if<ReportFault>(&first)) {
    std::string text = o.report;
    if (fault->line > 0) text.append(":").append(std::to_string(fault->line));
    text.append(": not a report: ").append(fault->message);
    writeFaultLine(kShell, err, text);
    return 2;
  }
  const Report& summary = std::get<Report>(first);
  const std::string name = fs::path(o.report).filename().string();
  std::string pagePath = o.page;
  if (pagePath.empty())
    pagePath = fs::path(o.report).replace_extension(".html").string();
  ViewOutputs outputs(o.report);
  // The named files first: each is refused before anything is written.
  const std::size_t page = outputs.add(pagePath, outputs.page);
  std::optional<std::size_t> json;
  if (o.json) json = outputs.add(*o.json, outputs.json);
  outputs.write(page, pageHead(summary, name));
  if (json) outputs.write(*json, jsonHead(summary, name));
  const int cadDesigns =
      writeDesigns(o, source, summary, outputs, page, json, err);
  outputs.write(page, pageTail());
  if (json) outputs.write(*json, jsonTail());
  outputs.commit(out, err);
  out.flush();
  if (!out) {
    writeFaultLine(kShell, err,
                   "cannot write: standard output (the files are written)");
    return 2;
  }
  // The other files are written, but not one CAD file that was asked for.
  if (o.cadDir && cadDesigns == 0) return 1;
  return 0;
}

}  // namespace

int runViewer(const std::vector<std::string>& args, std::ostream& out,
              std::ostream& err) {
  const ProgramShell& shell = kShell;
  return runGuarded(shell, err, [&] {
    std::string error;
    const std::optional<ViewOptions> options = parseViewOptions(args, error);
    if (!options) {
      writeFaultLine(shell, err, error + " (ringfocus-view --help for usage)");
      return 2;
    }
    if (options->action == ViewOptions::Action::kHelp)
      return writeProgramText(shell, kViewHelp, out, err);
    if (options->action == ViewOptions::Action::kVersion) {
      return writeProgramText(
          shell, std::string("ringfocus-view ") + programVersion() + "\n", out,
          err);
    }
    return view(*options, out, err);
  });
}

}  // namespace ringfocus::view
