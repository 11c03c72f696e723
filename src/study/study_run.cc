#include "study/study_run.h"

#include <chrono>
#include <filesystem>

#include "study/best_answers.h"
#include "study/design_rows.h"
#include "study/grid_run.h"
#include "study/output_files.h"
#include "study/refinement.h"
#include "study/study_json.h"
#include "study/study_page.h"

namespace ringfocus::study {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kFlushBytes = 64 * 1024;

// A progress line once the study has run for a second, at most ten times a
// second.
class Progress {
 public:
  explicit Progress(std::ostream* out) : out_(out), start_(Clock::now()) {}
  void update(std::int64_t done, std::int64_t total) {
    if (out_ == nullptr) return;
    const auto now = Clock::now();
    if (now - start_ < std::chrono::seconds(1) ||
        now - last_ < std::chrono::milliseconds(100)) {
      return;
    }
    last_ = now;
    shown_ = true;
    *out_ << "\rringfocus-study: " << done << " of " << total << " designs"
          << std::flush;
  }
  void finish() {
    if (shown_) *out_ << "\r\033[K" << std::flush;
  }

 private:
  std::ostream* out_;
  Clock::time_point start_, last_{};
  bool shown_ = false;
};

}  // namespace

void runStudyFile(const StudyFile& study, const RunSettings& settings,
                  std::ostream& names) {
  const fs::path studyPath(study.path);
  const std::string name = studyPath.stem().string();
  fs::path dir = settings.outputDir.empty() ? studyPath.parent_path()
                                            : fs::path(settings.outputDir);
  auto target = [&](const std::string& suffix) {
    return (dir / (name + suffix)).string();
  };

  const DesignEvaluator evaluator(study);
  const StudyGrid grid(study);
  const bool feedInAnswers = evaluator.feed().dialogExpressible();

  OutputFiles files;
  std::ofstream& csv = files.open(target(".csv"));
  std::ofstream& json = files.open(target(".json"));
  std::string csvText = csvHeader();
  std::string jsonText = jsonHead(study, feedInAnswers);
  Progress progress(settings.progress);
  const GridOutcome outcome = runGrid(
      evaluator, grid, settings.workers,
      [&](std::int64_t index, const DesignResult& r) {
        appendCsvRow(csvText, r);
        appendJsonDesign(jsonText, index, r);
        if (csvText.size() > kFlushBytes) {
          csv << csvText;
          csvText.clear();
        }
        if (jsonText.size() > kFlushBytes) {
          json << jsonText;
          jsonText.clear();
        }
      },
      [&](std::int64_t done, std::int64_t total) {
        progress.update(done, total);
      });
  progress.finish();
  csv << csvText;

  std::optional<Refinement> refinement;
  if (outcome.best) {
    refinement = refineBest(evaluator, grid, *outcome.best, outcome.bestIndex);
  }
  json << jsonText << jsonTail(outcome, refinement ? &*refinement : nullptr);

  PageInput page{
      study, evaluator, grid, outcome, refinement ? &*refinement : nullptr,
      name};
  files.open(target(".html")) << studyPage(page);
  if (refinement) {
    files.open(target("-best.txt"))
        << bestAnswers(study, evaluator.feed(), refinement->best,
                       name + "-best-report.txt", evaluator.wavelength());
  }
  files.commit();
  names << target(".csv") << '\n'
        << target(".json") << '\n'
        << target(".html") << '\n';
  if (refinement) names << target("-best.txt") << '\n';
}

}  // namespace ringfocus::study
