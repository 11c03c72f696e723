#include "view/view_program.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <variant>

#include "io/version.h"
#include "view/data_tables.h"
#include "view/design_view.h"
#include "view/json_writer.h"
#include "view/page_writer.h"
#include "view/report_names.h"
#include "view/view_options.h"

namespace ringfocus::view {
namespace {

namespace fs = std::filesystem;
constexpr std::string_view kProgram = "ringfocus-view: ";

// One output: where it goes ("-" for standard output) and its text.
struct Output {
  std::string path;
  std::string text;
};

bool readWhole(const std::string& path, std::string& text, std::string& why) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    why = "is a directory";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = std::strerror(errno);
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    why = "read error";
    return false;
  }
  text = std::move(buffer).str();
  return true;
}

bool samePath(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

std::vector<Output> outputs(const ViewOptions& o, const Report& report,
                            const std::vector<DesignView>& views) {
  const std::string name = fs::path(o.report).filename().string();
  std::vector<Output> list;
  std::string page = o.page;
  if (page.empty())
    page = fs::path(o.report).replace_extension(".html").string();
  list.push_back({page, writePage(report, views, name)});
  if (o.svgDir) {
    for (const DesignView& v : views) {
      for (const Figure* f : v.figures()) {
        list.push_back(
            {(fs::path(*o.svgDir) / (f->name + ".svg")).string(),
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + f->svg});
      }
    }
  }
  if (o.csvDir) {
    for (const DataTable& t : dataTables(views)) {
      list.push_back(
          {(fs::path(*o.csvDir) / (t.name + ".csv")).string(), csvText(t)});
    }
  }
  if (o.json) list.push_back({*o.json, writeJson(report, views, name)});
  return list;
}

bool writeOutput(const Output& output, std::string& why) {
  std::error_code ec;
  const fs::path parent = fs::path(output.path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  std::ofstream file(output.path, std::ios::binary | std::ios::trunc);
  if (!file) {
    why = std::strerror(errno);
    return false;
  }
  file.write(output.text.data(),
             static_cast<std::streamsize>(output.text.size()));
  file.close();
  if (!file) {
    why = errno ? std::strerror(errno) : "write error";
    return false;
  }
  return true;
}

}  // namespace

int runViewer(const std::vector<std::string>& args, std::ostream& out,
              std::ostream& err) {
  std::string error;
  const std::optional<ViewOptions> options = parseViewOptions(args, error);
  if (!options) {
    err << kProgram << error << " (ringfocus-view --help for usage)\n";
    return 2;
  }
  if (options->action == ViewOptions::Action::kHelp) {
    out << kViewHelp;
    return 0;
  }
  if (options->action == ViewOptions::Action::kVersion) {
    out << "ringfocus-view " << programVersion() << '\n';
    return 0;
  }
  std::string text;
  if (!readWhole(options->report, text, error)) {
    err << kProgram << options->report << ": cannot read: " << error << '\n';
    return 2;
  }
  auto read = readReport(text);
  if (const ReportFault* fault = std::get_if<ReportFault>(&read)) {
    err << kProgram << options->report;
    if (fault->line > 0) err << ':' << fault->line;
    err << ": not a report: " << fault->message << '\n';
    return 2;
  }
  const Report& report = std::get<Report>(read);
  const std::vector<DesignView> views = designViews(report);
  const std::vector<Output> list = outputs(*options, report, views);
  for (const Output& o : list) {
    if (o.path != "-" && samePath(o.path, options->report)) {
      err << kProgram << o.path << ": refused: it is the report itself\n";
      return 2;
    }
  }
  bool toStdout = false;
  for (const Output& o : list) toStdout = toStdout || o.path == "-";
  std::ostream& names = toStdout ? err : out;
  for (const Output& o : list) {
    if (o.path == "-") {
      out.write(o.text.data(), static_cast<std::streamsize>(o.text.size()));
      out.flush();
      if (!out) {
        err << kProgram << "standard output: cannot write\n";
        return 2;
      }
      continue;
    }
    if (!writeOutput(o, error)) {
      err << kProgram << o.path << ": cannot write: " << error << '\n';
      return 2;
    }
    names << o.path << '\n';
  }
  return 0;
}

}  // namespace ringfocus::view
