#include "study/study_run.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "cad/step/cad_files.h"
#include "cad/step/step_model.h"
#include "design/geometry/exact_design.h"
#include "io/fatal.h"
#include "io/output_set.h"
#include "study/best_answers.h"
#include "study/compliance_pass.h"
#include "study/design_rows.h"
#include "study/grid_run.h"
#include "study/noise_pass.h"
#include "study/physical_optics_pass.h"
#include "study/progress_line.h"
#include "study/refinement.h"
#include "study/study_error.h"
#include "study/study_json.h"
#include "study/study_page.h"

namespace ringfocus::study {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFlushBytes = 64 * 1024;

// The refined best's CAD files, NAME-best.step, NAME-best-main.stl,
// NAME-best-sub.stl and NAME-best.dxf, in the study's unit.
std::vector<std::string> addCadFiles(
    const StudyFile& study, const DesignResult& best, const std::string& name,
    const std::function<std::string(const std::string&)>& target,
    OutputSet& files) {
  if (!stepAvailable()) throw FatalFault(kStepMissing);
  const std::optional<ExactDesign> design =
      solveExactDesign({best.point[0], study.diameter, best.point[1],
                        feedHalfAngleOfFD(best.effectiveFD)});
  if (!design) throw FatalFault("the best design has no exact solution");
  CadRequest request;
  request.unit = study.units;
  request.name = name + "-best.step";
  const CadFiles cad = cadFiles(*design, request);
  std::vector<std::string> names;
  for (const auto& [suffix, bytes] : {std::pair{"-best.step", &cad.step},
                                      {"-best-main.stl", &cad.mainStl},
                                      {"-best-sub.stl", &cad.subStl},
                                      {"-best.dxf", &cad.dxf}}) {
    names.push_back(target(suffix));
    // In the study's group: a later run without them removes them.
    const std::size_t index = files.add(names.back(), "study " + name);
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

  OutputSet files;
  // No output may replace what this run reads.
  files.addInput(study.path, "the study file");
  if (!study.patternPath.empty()) {
    files.addInput((studyPath.parent_path() / study.patternPath).string(),
                   "the pattern file");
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
  // Ray optics alone streams its rows as the grid runs; with physical
  // optics the rows wait for the pass, which picks its designs from the
  // whole grid, so that each can carry its diffraction and cross-polar
  // terms.
  const bool rowsWait = study.analysis != "geometrical-optics";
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
  const GridOutcome outcome = runGrid(
      evaluator, grid, settings.workers,
      [&](std::int64_t index, const DesignResult& r) {
        if (rowsWait) {
          waiting.push_back(r);
          return;
        }
        appendCsvRow(csvText, r);
        appendJsonDesign(jsonText, index, r);
        flush();
      },
      [&](std::int64_t done, std::int64_t total) {
        progress.update(done, total);
      });
  progress.finish();

  std::optional<Refinement> refinement;
  if (outcome.best) {
    refinement = refineBest(evaluator, grid, *outcome.best, outcome.bestIndex);
  }
  const std::optional<PoPass> physicalOptics = runPhysicalOpticsPass(
      evaluator, grid, outcome, refinement ? &*refinement : nullptr,
      settings.workers);
  if (rowsWait) {
    std::vector<std::optional<PhysicalOpticsRow>> po(waiting.size());
    if (physicalOptics) {
      for (const PoDesign& d : physicalOptics->designs) {
        if (d.index >= 0 && static_cast<std::size_t>(d.index) < po.size()) {
          po[d.index] =
              PhysicalOpticsRow{d.diffractionDb, d.crosspolDb,
                                d.subWavelengths < kSmallSubWavelengths};
        }
      }
    }
    for (std::size_t i = 0; i < waiting.size(); ++i) {
      const PhysicalOpticsRow* row = po[i] ? &*po[i] : nullptr;
      appendCsvRow(csvText, waiting[i], row);
      appendJsonDesign(jsonText, static_cast<std::int64_t>(i), waiting[i], row);
      flush();
    }
  }
  files.write(csv, csvText);
  files.finish(csv);
  // The design to build: with every design by physical optics, its best.
  std::optional<DesignResult> toBuild;
  if (refinement) toBuild = refinement->best;
  if (physicalOptics && physicalOptics->analysis == "physical-optics" &&
      physicalOptics->best) {
    SolvedGeometry geometry;
    toBuild = evaluator.evaluate(
        physicalOptics->designs[*physicalOptics->best].point, geometry);
  }
  // The design to build over the whole sphere, against the envelopes.
  std::optional<ComplianceOutcome> compliance;
  std::optional<RequiredSearch> required;
  // choose = "g-over-t": the near-best design of the best G/T (and with
  // require = true, of those that comply) is the design to build.
  const bool byGOverT = study.choose == "g-over-t" && physicalOptics;
  std::optional<NoiseSettings> noiseSet;
  if (study.noise || study.choose == "g-over-t")
    noiseSet = noiseSettings(study);
  const std::optional<DesignResult> bestByGain = toBuild;
  std::optional<GOverTChoice> gChoice;
  if (toBuild && byGOverT) {
    gChoice = chooseByGOverT(study, *noiseSet, evaluator, *physicalOptics,
                             settings.workers);
    if (gChoice->byGOverT) {
      SolvedGeometry geometry;
      toBuild = evaluator.evaluate(
          gChoice->candidates[*gChoice->byGOverT].point, geometry);
    }
  }
  if (toBuild && study.compliance && study.compliance->require && !byGOverT) {
    required = searchCompliant(study, evaluator, grid, outcome, *toBuild,
                               settings.workers);
    if (required->chosen) toBuild = required->chosen;
  }
  if (toBuild)
    compliance = runCompliance(study, evaluator, *toBuild, settings.workers);
  if (compliance && required) {
    compliance->required = true;
    compliance->candidates = std::move(required->candidates);
  }
  std::optional<NoiseOutcome> noise;
  if (toBuild && noiseSet)
    noise = runNoise(study, *noiseSet, evaluator, *toBuild, bestByGain,
                     physicalOptics ? &*physicalOptics : nullptr,
                     std::move(gChoice), settings.workers);
  std::optional<std::string> complianceObject;
  if (compliance) complianceObject = complianceJson(*compliance);
  std::optional<std::string> noiseObject;
  if (noise) noiseObject = noiseJson(*noise);
  std::optional<std::string> poObject;
  if (physicalOptics) poObject = poJson(*physicalOptics);
  files.write(json, jsonText);
  files.write(json, jsonTail(evaluator, grid, outcome,
                             refinement ? &*refinement : nullptr,
                             poObject ? &*poObject : nullptr,
                             complianceObject ? &*complianceObject : nullptr,
                             noiseObject ? &*noiseObject : nullptr));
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

  PageInput page{study,
                 evaluator,
                 grid,
                 outcome,
                 refinement ? &*refinement : nullptr,
                 name,
                 physicalOptics ? &*physicalOptics : nullptr,
                 settings.workers,
                 compliance ? &*compliance : nullptr,
                 noise ? &*noise : nullptr};
  files.write(html, studyPage(page));
  files.finish(html);
  if (refinement) {
    const std::size_t best = files.add(target("-best.txt"), group);
    files.write(best,
                bestAnswers(study, evaluator.feed(), *toBuild,
                            name + "-best-report.txt", evaluator.wavelength()));
    files.finish(best);
  }
  std::vector<std::string> cadNames;
  if (study.outputs.cad && refinement)
    cadNames = addCadFiles(study, *toBuild, name, target, files);
  files.commit(names);
  names << target(".csv") << '\n'
        << target(".json") << '\n'
        << target(".html") << '\n';
  if (refinement) names << target("-best.txt") << '\n';
  if (physicalOptics) names << target("-physical-optics.csv") << '\n';
  if (compliance) names << target("-pattern.cut") << '\n';
  for (const std::string& cad : cadNames) names << cad << '\n';
  for (const std::string& stale : files.removed())
    names << "removed " << stale << '\n';
}

}  // namespace ringfocus::study
