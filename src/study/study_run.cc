#include "study/study_run.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "design/input_rules.h"
#include "io/output_set.h"
#include "study/best_answers.h"
#include "study/chosen_design.h"
#include "study/compliance_pass.h"
#include "study/design_rows.h"
#include "study/grid_run.h"
#include "study/physical_optics_pass.h"
#include "study/progress_line.h"
#include "study/refinement.h"
#include "study/study_compute.h"
#include "study/study_error.h"
#include "study/study_json.h"
#include "study/study_page.h"
#include "study/tolerance_section.h"

namespace ringfocus::study {
namespace {

namespace fs = std::filesystem;

// Rows gather in memory until they pass this size, so the files get a few large writes and not one
// per design.
constexpr std::size_t kFlushBytes = 64 * 1024;

// The chosen design's CAD files, NAME-best.step, NAME-best-main.stl,
// NAME-best-sub.stl and NAME-best.dxf, as computed.
std::vector<std::string> addCadFiles(
    const CadFiles& cad,
    const std::function<std::string(const std::string&)>& target,
    const std::string& group, OutputSet& files) {
  std::vector<std::string> names;
  for (const auto& [suffix, bytes] : {std::pair{"-best.step", &cad.step},
                                      {"-best-main.stl", &cad.mainStl},
                                      {"-best-sub.stl", &cad.subStl},
                                      {"-best.dxf", &cad.dxf}}) {
    names.push_back(target(suffix));
    // In the study's group: a later run without them removes them.
    const std::size_t index = files.add(names.back(), group);
    files.write(index, *bytes);
    files.finish(index);
  }
  return names;
}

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
  // Refused before the grid runs: physical optics of every design may take
  // days, and the estimate depends on no machine.
  const std::string tooLong = poStudyWorkFault(
      physicalOpticsPassWork(study, evaluator.wavelength()),
      study.analysis == AnalysisKind::kPhysicalOptics
          ? study.designCount()
          : std::min<std::int64_t>(study.designCount(), kMostNearBestDesigns));
  if (!tooLong.empty() && !settings.force)
    throw StudyError(study.path, 0, tooLong);

  OutputSet files;
  // No output may replace what this run reads.
  files.addInput(study.path, "the study file");
  if (!study.patternPath.empty()) {
    files.addInput((studyPath.parent_path() / study.patternPath).string(),
                   "the pattern file");
  }
  if (study.fieldFeed) {
    for (const auto& cut : study.fieldFeed->cutFiles)
      files.addInput((studyPath.parent_path() / cut.second).string(),
                     "a cut file of the feed");
  }
  if (study.compliance && !study.compliance->envelopePath.empty()) {
    files.addInput(
        (studyPath.parent_path() / study.compliance->envelopePath).string(),
        "the envelope file");
  }
  if (study.noise && !study.noise->skyPath.empty()) {
    files.addInput((studyPath.parent_path() / study.noise->skyPath).string(),
                   "the sky file");
  }
  // Nor may a file the answers file has the dialog write, beside it.
  for (const std::string& later :
       answersFileNames(study, name + "-best-report.txt"))
    files.refuseLaterTarget((dir / later).string());
  // Every output is named before anything is written; the answers file
  // only when there is a best, and an earlier run's one is removed at the
  // commit otherwise (the manifest's group is the study's name).
  const std::string group = "study " + name;
  const std::size_t csv = files.add(target(".csv"), group);
  const std::size_t json = files.add(target(".json"), group);
  const std::size_t html = files.add(target(".html"), group);
  files.claim(dir.empty() ? "." : dir.string(), group);
  std::string csvText = csvHeader(!study.bandGHz.empty());
  std::string jsonText = jsonHead(study, feedInAnswers);
  // Ray optics alone streams its rows as the grid runs; with physical
  // optics the rows wait for the pass, which picks its designs from the
  // whole grid, so that each can carry its diffraction and cross-polar
  // terms.
  const bool rowsWait = usesPhysicalOptics(study.analysis);
  std::vector<DesignResult> waiting;
  auto flush = [&] {
    if (csvText.size() > kFlushBytes) {
      files.write(csv, csvText);
      csvText.clear();
    }
    if (jsonText.size() > kFlushBytes) {
      files.write(json, jsonText);
      jsonText.clear();
    }
  };
  ProgressLine progress(settings.progress, settings.progressDelay);
  StudyResults computed;
  computeStudy(
      study, evaluator, grid,
      {settings.workers, &progress, name + "-best.step", {}},
      [&](std::int64_t index, const DesignResult& r) {
        if (rowsWait) {
          waiting.push_back(r);
          return;
        }
        appendCsvRow(csvText, r);
        appendJsonDesign(jsonText, index, r);
        flush();
      },
      computed);
  const GridOutcome& outcome = computed.outcome;
  const std::optional<Refinement>& refinement = computed.refinement;
  const std::optional<PoPass>& physicalOptics = computed.physicalOptics;
  const RankedGrid& ranked = *computed.ranked;
  const std::optional<ChosenDesign>& chosen = computed.chosen;
  const std::optional<ComplianceOutcome>& compliance = computed.compliance;

  // Everything is computed: from here the outputs render it.
  if (rowsWait) {
    std::vector<std::optional<PhysicalOpticsRow>> po(waiting.size());
    if (physicalOptics) po = physicalOpticsRows(*physicalOptics, po.size());
    for (std::size_t i = 0; i < waiting.size(); ++i) {
      const PhysicalOpticsRow* row = po[i] ? &*po[i] : nullptr;
      appendCsvRow(csvText, waiting[i], row);
      appendJsonDesign(jsonText, static_cast<std::int64_t>(i), waiting[i], row);
      flush();
    }
  }
  files.write(csv, csvText);
  files.finish(csv);
  files.write(json, jsonText);
  files.write(json, jsonTailOf(evaluator, grid, computed));
  files.finish(json);
  if (compliance) {
    const std::size_t cutFile = files.add(target("-pattern.cut"), group);
    files.write(cutFile, patternCutText(*compliance));
    files.finish(cutFile);
  }
  if (physicalOptics) {
    const std::size_t poFile = files.add(target("-physical-optics.csv"), group);
    files.write(poFile, poCsv(*physicalOptics));
    files.finish(poFile);
  }
  std::optional<std::size_t> toleranceFile;
  if (chosen && chosen->tolerance) {
    toleranceFile = files.add(target("-tolerance.csv"), group);
    files.write(*toleranceFile, toleranceCsv(*chosen->tolerance));
    files.finish(*toleranceFile);
  }

  PageInput page{
      study,
      evaluator,
      grid,
      outcome,
      refinement ? &*refinement : nullptr,
      name,
      physicalOptics ? &*physicalOptics : nullptr,
      &ranked,
      chosen ? &*chosen : nullptr,
      study.feed.cosHalfAngle() ? evaluator.hornRadius(0.0f) : std::nullopt,
      compliance ? &*compliance : nullptr,
      computed.noise ? &*computed.noise : nullptr};
  files.write(html, studyPage(page));
  files.finish(html);
  if (chosen) {
    const std::size_t best = files.add(target("-best.txt"), group);
    files.write(best, bestAnswers(study, evaluator.feed(), chosen->rays,
                                  name + "-best-report.txt",
                                  static_cast<float>(evaluator.wavelength())));
    files.finish(best);
  }
  std::vector<std::string> cadNames;
  if (chosen && chosen->cad)
    cadNames = addCadFiles(*chosen->cad, target, group, files);
  files.commit(names);
  names << target(".csv") << '\n'
        << target(".json") << '\n'
        << target(".html") << '\n';
  if (chosen) names << target("-best.txt") << '\n';
  if (physicalOptics) names << target("-physical-optics.csv") << '\n';
  if (compliance) names << target("-pattern.cut") << '\n';
  if (toleranceFile) names << target("-tolerance.csv") << '\n';
  for (const std::string& cad : cadNames) names << cad << '\n';
  for (const std::string& stale : files.removed())
    names << "removed " << stale << '\n';
  if (settings.summary) {
    if (chosen) {
      *settings.summary << closingLine(study, *chosen);
      if (chosen->coarseMachining)
        *settings.summary << "ringfocus-study: " + coarseMachiningText(study) +
                                 "\n";
    } else {
      *settings.summary << "ringfocus-study: every design has a warning: no "
                           "design is chosen\n";
    }
  }
}

}  // namespace ringfocus::study
