/*
 * Runs a study in one fixed sequence and fills StudyResults as it goes: the ray-optics grid, the
 * refinement of its best, the physical-optics pass, the ranking, then the chosen design with its
 * compliance and noise. Each phase reads what earlier ones left in the results, so the order
 * cannot be changed freely. The first choice is by gain; a choice by G/T or a required compliance
 * may replace it, and the judgements that follow use the replacement. The remaining functions turn
 * finished results into rows and JSON text.
 */
#include "study/study_compute.h"

#include "study/number_text.h"
#include "study/study_json.h"

namespace ringfocus::study {
namespace {

// The design the study's analysis chooses, and in words how.
struct Choice {
  DesignPoint point;
  std::string how;
};

// Without a refinement there is no choice, even if `pass` is given. Otherwise the pass's best wins
// over the best by rays, and a null pass or one without a best falls back to the refined
// ray-optics point.
std::optional<Choice> chooseDesign(const std::optional<Refinement>& rays,
                                   const PoPass* pass) {
  if (!rays) return std::nullopt;
  if (pass && pass->best) {
    const PoDesign& d = pass->designs[*pass->best];
    if (pass->analysis == AnalysisKind::kPhysicalOptics) {
      // A negative index marks a design that is no grid row; physicalOpticsRows leaves such
      // designs out by the same sign.
      return Choice{d.point, d.index < 0
                                 ? "the best by physical optics, refined "
                                   "between the grid points"
                                 : "the best grid design by physical optics"};
    }
    return Choice{d.point,
                  "the best by physical optics of the designs within " +
                      std::string("0.5 dB of the best by ray optics")};
  }
  return Choice{rays->best.point,
                "the best by ray optics, refined between the grid points"};
}

}  // namespace

void computeStudy(const StudyFile& study, const DesignEvaluator& evaluator,
                  const StudyGrid& grid, const ComputeSettings& settings,
                  const DesignSink& rows, StudyResults& out) {
  ProgressLine* progress = settings.progress;
  out.outcome = runGrid(evaluator, grid, settings.workers, rows,
                        [&](std::int64_t done, std::int64_t total) {
                          if (progress) progress->update(done, total);
                        });
  if (progress) progress->finish();

  // With no best on the grid the refinement stays empty, so chooseDesign returns nothing, and
  // `chosen`, `compliance` and `noise` stay empty too.
  if (out.outcome.best) {
    out.refinement =
        refineBest(evaluator, grid, *out.outcome.best, out.outcome.bestIndex);
  }
  out.physicalOptics = runPhysicalOpticsPass(
      evaluator, grid, out.outcome, out.refinement ? &*out.refinement : nullptr,
      settings.workers,
      {[&](std::int64_t done, std::int64_t total) {
         // The checkpoint comes first: if it throws, the run ends before the progress line is
         // touched again.
         if (settings.checkpoint) settings.checkpoint();
         if (progress)
           progress->update(done, total, "designs by physical optics");
       },
       [&](std::int64_t done, std::int64_t most) {
         if (settings.checkpoint) settings.checkpoint();
         if (progress)
           progress->update(done, most,
                            "evaluations at most, refining by physical "
                            "optics");
       }});
  if (progress) progress->finish();
  // Points into `out`, which can be neither copied nor moved, so it holds for the rest of the
  // function.
  const PoPass* pass = out.physicalOptics ? &*out.physicalOptics : nullptr;
  out.ranked.emplace(rankGrid(out.outcome, out.refinement, pass));
  if (const std::optional<Choice> choice = chooseDesign(out.refinement, pass)) {
    out.chosen =
        computeChosenDesign(evaluator, choice->point, choice->how, pass,
                            {settings.workers, progress, settings.cadName});
  }
  // choose = "g-over-t": the near-best design of the best G/T (and with
  // require = true, of those that comply) is chosen instead.
  const bool byGOverT = study.choose == "g-over-t" && pass != nullptr;
  // Choosing by G/T needs these settings even without a [noise] table. The condition covers every
  // case where byGOverT is true, so *noiseSet below has a value.
  std::optional<NoiseSettings> noiseSet;
  if (study.noise || study.choose == "g-over-t")
    noiseSet = noiseSettings(study);
  std::optional<DesignResult> bestByGain;
  // Copied before G/T or compliance can replace `chosen`, so that runNoise still receives the
  // design chosen by gain.
  if (out.chosen) bestByGain = out.chosen->rays;
  std::optional<GOverTChoice> gChoice;
  if (out.chosen && byGOverT) {
    gChoice = chooseByGOverT(study, *noiseSet, evaluator, *pass,
                             settings.workers, settings.checkpoint);
    // byGOverT is an index into `candidates`; when it is empty the choice by gain stands.
    if (gChoice->byGOverT) {
      const DesignPoint& point = gChoice->candidates[*gChoice->byGOverT].point;
      // An equal point is already computed, so the costly step and its first description are kept.
      if (point != out.chosen->rays.point)
        out.chosen = computeChosenDesign(
            evaluator, point,
            "the near-best design of the best G/T at " +
                numberText(static_cast<float>(study.chooseElevationDeg)) +
                " deg",
            pass, {settings.workers, progress, settings.cadName});
    }
  }
  // The chosen design over the whole sphere, against the envelopes; with
  // require = true the best near it that meets every envelope with a
  // verdict is chosen in its place (by G/T, the choice above judged them).
  if (out.chosen && study.compliance) {
    std::optional<RequiredSearch> required;
    if (study.compliance->require && !byGOverT) {
      required = searchCompliant(study, evaluator, grid, out.outcome,
                                 out.chosen->rays, settings.workers);
      if (required->chosen && required->chosen->point != out.chosen->rays.point)
        out.chosen = computeChosenDesign(
            evaluator, required->chosen->point,
            "the best near the best that meets every envelope with a verdict",
            pass, {settings.workers, progress, settings.cadName});
    }
    // Judges whichever design now stands, after any replacement above.
    out.compliance =
        runCompliance(study, evaluator, out.chosen->rays, settings.workers);
    if (out.compliance && required) {
      out.compliance->required = true;
      out.compliance->candidates = std::move(required->candidates);
    }
    if (out.compliance)
      judgeBandCompliance(study, evaluator, out.chosen->rays, settings.workers,
                          *out.compliance);
  }
  // The last use of gChoice, hence the move; it is empty when G/T did not choose.
  if (out.chosen && noiseSet)
    out.noise =
        runNoise(study, *noiseSet, evaluator, out.chosen->rays, bestByGain,
                 pass, std::move(gChoice), settings.workers);
}

std::vector<std::optional<PhysicalOpticsRow>> physicalOpticsRows(
    const PoPass& pass, std::size_t designs) {
  std::vector<std::optional<PhysicalOpticsRow>> rows(designs);
  for (const PoDesign& d : pass.designs) {
    // A design left out has no numbers by physical optics to show.
    if (d.index >= 0 && static_cast<std::size_t>(d.index) < rows.size() &&
        !d.omitted) {
      // Entries start empty, so a grid row the pass did not evaluate stays without numbers. The
      // bounds test above also keeps a larger index from writing past `designs`.
      rows[d.index] =
          PhysicalOpticsRow{d.diffractionDb, d.crosspolDb,
                            d.subWavelengths < kSmallSubWavelengths};
    }
  }
  return rows;
}

std::string jsonTailOf(const DesignEvaluator& evaluator, const StudyGrid& grid,
                       const StudyResults& results) {
  // Declared here so the strings outlive the jsonTail call, which gets pointers to them; a part
  // that was not computed is passed as nullptr.
  std::optional<std::string> po, compliance, noise;
  if (results.physicalOptics) po = poJson(*results.physicalOptics);
  if (results.compliance) compliance = complianceJson(*results.compliance);
  if (results.noise) noise = noiseJson(*results.noise);
  // `ranked` is dereferenced untested: the results must come from a computeStudy that ran past its
  // ranking.
  return jsonTail({evaluator, grid, results.outcome,
                   results.refinement ? &*results.refinement : nullptr,
                   *results.ranked, results.chosen ? &*results.chosen : nullptr,
                   po ? &*po : nullptr, compliance ? &*compliance : nullptr,
                   noise ? &*noise : nullptr});
}

}  // namespace ringfocus::study
