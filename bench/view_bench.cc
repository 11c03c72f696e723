// ringfocus-view on the report of the heavy session (1000-row machining
// table, a 2001-row U-space table, two 2001-row angular tables, two 201-row
// sweeps): reading it, solving its designs again and writing the page, and
// all the data outputs. The report is made once by the dialog in-process.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>

#include "bench_dialog.h"
#include "dialog/design_dialog.h"
#include "dialog/dialog_memory.h"
#include "io/memory_files.h"
#include "view/data_tables.h"
#include "view/design_view.h"
#include "view/json_writer.h"
#include "view/page_writer.h"
#include "view/report_names.h"

namespace ringfocus::bench {
namespace {

// The report of bench/heavy_session.sh's heavy session.
const std::string& heavyReport() {
  static const std::string report = [] {
    std::istringstream input(heavyAnswers(""));
    std::ostringstream console, errors;
    MemoryFileSystem files;
    ProgramEnvironment environment{input, console, errors, files, {}, true};
    auto memory = std::make_unique<DialogMemory>();
    if (runProgram(environment, *memory) != 0) {
      throw std::runtime_error("heavy session failed: " + errors.str());
    }
    return files.content("r.txt");
  }();
  return report;
}

void BM_ViewHeavyReportPage(benchmark::State& state) {
  const std::string& text = heavyReport();
  std::size_t pageBytes = 0;
  for (auto _ : state) {
    auto read = view::readReport(text);
    const view::Report& report = std::get<view::Report>(read);
    const auto views = view::designViews(report);
    const std::string page = view::writePage(report, views, "r.txt");
    pageBytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  state.counters["page_bytes"] = static_cast<double>(pageBytes);
  state.counters["report_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ViewHeavyReportPage)->Unit(benchmark::kMillisecond);

// The page with every CSV and the JSON besides (what --csv and --json add).
void BM_ViewHeavyReportAllOutputs(benchmark::State& state) {
  const std::string& text = heavyReport();
  for (auto _ : state) {
    auto read = view::readReport(text);
    const view::Report& report = std::get<view::Report>(read);
    const auto views = view::designViews(report);
    std::size_t bytes = view::writePage(report, views, "r.txt").size();
    for (const view::DataTable& t : view::dataTables(views)) {
      bytes += view::csvText(t).size();
    }
    bytes += view::writeJson(report, views, "r.txt").size();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ViewHeavyReportAllOutputs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ringfocus::bench
