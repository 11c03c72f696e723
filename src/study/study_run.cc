#include "study/study_run.h"

#include <algorithm>
#include <filesystem>

#include "io/output_set.h"
#include "study/best_answers.h"
#include "study/design_rows.h"
#include "study/grid_run.h"
#include "study/progress_line.h"
#include "study/refinement.h"
#include "study/study_error.h"
#include "study/study_json.h"
#include "study/study_page.h"

namespace ringfocus::study {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFlushBytes = 64 * 1024;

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

  // The answers file gives the dialog NAME-best-report.txt as one answer
  // line, so the name can hold no line end nor any other control.
  if (std::any_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
      })) {
    throw StudyError(study.path, 0,
                     "the study's name holds a control character, which the "
                     "answers file cannot give the dialog as a file name");
  }

  const DesignEvaluator evaluator(study);
  const StudyGrid grid(study);
  const bool feedInAnswers = evaluator.feed().dialogExpressible();

  OutputSet files;
  // No output may replace what this run reads.
  files.addInput(study.path, "the study file");
  if (study.feed.form == FeedForm::kPattern) {
    files.addInput((studyPath.parent_path() / study.feed.patternPath).string(),
                   "the pattern file");
  }
  // Every output is named before anything is written; the answers file
  // only when there is a best, and an earlier run's one is removed at the
  // commit otherwise (the manifest's group is the study's name).
  const std::string group = "study " + name;
  const std::size_t csv = files.add(target(".csv"), group);
  const std::size_t json = files.add(target(".json"), group);
  const std::size_t html = files.add(target(".html"), group);
  files.claim(dir.empty() ? "." : dir.string(), group);
  std::string csvText = csvHeader();
  std::string jsonText = jsonHead(study, feedInAnswers);
  ProgressLine progress(settings.progress, settings.progressDelay);
  const GridOutcome outcome = runGrid(
      evaluator, grid, settings.workers,
      [&](std::int64_t index, const DesignResult& r) {
        appendCsvRow(csvText, r);
        appendJsonDesign(jsonText, index, r);
        if (csvText.size() > kFlushBytes) {
          files.write(csv, csvText);
          csvText.clear();
        }
        if (jsonText.size() > kFlushBytes) {
          files.write(json, jsonText);
          jsonText.clear();
        }
      },
      [&](std::int64_t done, std::int64_t total) {
        progress.update(done, total);
      });
  progress.finish();
  files.write(csv, csvText);
  files.finish(csv);

  std::optional<Refinement> refinement;
  if (outcome.best) {
    refinement = refineBest(evaluator, grid, *outcome.best, outcome.bestIndex);
  }
  files.write(json, jsonText);
  files.write(json, jsonTail(outcome, refinement ? &*refinement : nullptr));
  files.finish(json);

  PageInput page{
      study, evaluator, grid, outcome, refinement ? &*refinement : nullptr,
      name};
  files.write(html, studyPage(page));
  files.finish(html);
  if (refinement) {
    const std::size_t best = files.add(target("-best.txt"), group);
    files.write(best,
                bestAnswers(study, evaluator.feed(), refinement->best,
                            name + "-best-report.txt", evaluator.wavelength()));
    files.finish(best);
  }
  files.commit(names);
  names << target(".csv") << '\n'
        << target(".json") << '\n'
        << target(".html") << '\n';
  if (refinement) names << target("-best.txt") << '\n';
  for (const std::string& stale : files.removed())
    names << "removed " << stale << '\n';
}

}  // namespace ringfocus::study
