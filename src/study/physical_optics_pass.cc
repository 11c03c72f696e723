/*
 * Evaluates designs of a study by physical optics and writes them as CSV or JSON. The ray-optics
 * grid says which designs are worth the cost; they are evaluated one after another, and the
 * analysis of the best so far is kept beside its index. When the whole study runs by physical
 * optics, a bounded search between the grid points follows, which needs the evaluated grid designs
 * to start from. Both writers share one list of columns and one row writer, whose orders must
 * agree.
 */
#include "study/physical_optics_pass.h"

#include <algorithm>
#include <cmath>

#include "design/geometry/exact_design.h"
#include "design/input_rules.h"
#include "design/numeric/compass_search.h"
#include "design/physical_optics/physical_optics.h"
#include "study/design_rows.h"
#include "study/number_text.h"

namespace ringfocus::study {
namespace {

double largest(const StudyAxis& axis) { return axis.highest(); }

// A ratio of 0.5 gives -3.01. Zero gives minus infinity and a negative ratio NaN; the evaluation
// below turns either into an omitted design.
float decibels(double ratio) {
  return static_cast<float>(10.0 * std::log10(ratio));
}

// Ray optics comes first, for the solved geometry, the surface loss and the verdict on usability;
// physical optics then runs on the exact geometry. The caller passes `analysis` empty, and it
// holds a value on return only when the design was not omitted.
PoDesign evaluateByPhysicalOptics(const DesignEvaluator& evaluator,
                                  const PoSampling& sampling,
                                  const DesignPoint& point, std::int64_t index,
                                  int workers,
                                  std::optional<PoAnalysis>& analysis) {
  SolvedGeometry geometry;
  const DesignResult rays = evaluator.evaluate(point, geometry);
  PoDesign d{};
  d.index = index;
  d.point = point;
  d.effectiveFD = rays.effectiveFD;
  d.geometricalTotalDb = rays.totalDb;
  d.ruzeDb = rays.ruzeDb;
  d.subWavelengths =
      static_cast<float>(geometry.subDiameter / evaluator.wavelength());
  // Usability is ray optics' verdict, so it is independent of `omitted`: a design can have
  // physical-optics numbers and still not be usable.
  d.usable = usableDesign(rays);
  const std::optional<ExactDesign> exact =
      solveExactDesign({geometry.focalLength, geometry.mainDiameter,
                        geometry.subDiameter, geometry.feedHalfAngle});
  // Sets every physical-optics number to NaN, which the writers turn into an empty field or null,
  // and keeps the ray-optics values and the reason. It returns a copy of the design, so a caller
  // can return it directly.
  auto omit = [&d](const char* why) {
    const float nan = std::nanf("");
    d.spilloverDb = d.diffractionDb = d.taperDb = d.crosspolDb = nan;
    d.totalDb = d.efficiencyPercent = d.gainDbi = nan;
    d.omitted = why;
    return d;
  };
  if (!exact) return omit("the design has no exact geometry");
  // Tested before the analysis, so that a subreflector refused for its size costs no evaluation.
  if (const char* why = poSubreflectorFault(d.subWavelengths)) return omit(why);
  analysis = analysePhysicalOptics(
      evaluator.antenna(*exact, geometry.feedHalfAngle), sampling, workers);
  const PoAnalysis& a = *analysis;
  d.spilloverDb = decibels(a.spillover);
  d.diffractionDb = decibels(a.diffraction);
  d.taperDb = decibels(a.illumination);
  d.crosspolDb = decibels(a.crossPolarisation);
  // The surface loss is the ray-optics figure, added in dB to both the total and the gain. A total
  // of -1 dB then gives an efficiency of 79.4 percent.
  d.totalDb = decibels(a.apertureEfficiency) + d.ruzeDb;
  d.efficiencyPercent = 100.0f * std::pow(10.0f, d.totalDb / 10.0f);
  d.gainDbi = static_cast<float>(a.gainDb) + d.ruzeDb;
  for (float v : {d.spilloverDb, d.diffractionDb, d.taperDb, d.crosspolDb,
                  d.totalDb, d.efficiencyPercent, d.gainDbi}) {
    // One value that is not finite omits the whole design, so no row mixes good and bad numbers.
    // `a` refers into `analysis` and must not be read after the reset.
    if (!std::isfinite(v)) {
      analysis.reset();
      return omit(kNotFiniteResult);
    }
  }
  const PoFractions& f = a.fractions;
  // Finite numbers can still be refused for where the feed's power went. The fractions are read
  // before the reset, which ends their life.
  if (const char* why = poPowerFault(f.missedSubreflector, f.pastMainRim,
                                     f.intoHole, f.onAperture)) {
    analysis.reset();
    return omit(why);
  }
  return d;
}

// Strictly better, so on equal totals the design already held stays.
bool betterPo(const PoDesign& a, const PoDesign& b) {
  return a.usable && !a.omitted && a.totalDb > b.totalDb;
}

// A compass search from the best grid design by physical optics, as the
// ray-optics refinement does but bounded (each step costs a full
// evaluation) and stopping at a sixteenth of a grid step; its best, when
// better than the grid's, joins the designs last and becomes the best.
void refineByPhysicalOptics(const DesignEvaluator& evaluator,
                            const StudyGrid& grid, const PoSampling& sampling,
                            int workers, const ProgressSink& progress,
                            PoPass& pass) {
  const int dims = grid.dimensions();
  std::optional<std::size_t> gridBest;
  for (std::size_t k = 0; k < pass.designs.size(); ++k) {
    const PoDesign& d = pass.designs[k];
    // The ray-optics refined best has index -1 and so no grid row to start the search from.
    if (d.index < 0) continue;
    if (!gridBest || betterPo(d, pass.designs[*gridBest])) gridBest = k;
  }
  if (dims == 0 || !gridBest || !pass.designs[*gridBest].usable ||
      pass.designs[*gridBest].omitted)
    return;
  PoDesign best = pass.designs[*gridBest];
  std::optional<PoAnalysis> bestAnalysis;
  // The search works in grid rows, not in lengths: with ny = 9, index 94 starts at row 10 in x and
  // row 4 in y. The upper bounds are the last rows, and fractions of a row fall between grid
  // designs.
  const CompassPoint start{static_cast<double>(best.index / grid.ny()),
                           static_cast<double>(best.index % grid.ny())};
  const CompassPoint hi{static_cast<double>(grid.nx() - 1),
                        static_cast<double>(grid.ny() - 1)};
  bool improved = false;
  int tried = pass.refinementEvaluations;
  // The budget is what the earlier evaluations leave of kMostPoRefinement; the search's own count
  // is added once it ends.
  pass.refinementEvaluations +=
      compassSearch(
          start, hi, dims,
          {0.5, 1.0 / 16, kMostPoRefinement - pass.refinementEvaluations},
          [&](double i, double j) {
            // Each trial has its own analysis, and only an accepted one is moved out, so the
            // currents of at most two designs are held here at a time.
            std::optional<PoAnalysis> analysis;
            const PoDesign d = evaluateByPhysicalOptics(evaluator, sampling,
                                                        grid.pointBetween(i, j),
                                                        -1, workers, analysis);
            // Reported before the trial is judged, so rejected trials count too.
            if (progress) progress(++tried, kMostPoRefinement);
            if (!betterPo(d, best)) return false;
            // Later trials must beat this design, not the grid's best.
            best = d;
            bestAnalysis = std::move(analysis);
            improved = true;
            return true;
          })
          .evaluations;
  // Without an improvement the designs and the best stay as they were; only the count of
  // evaluations has changed.
  if (!improved) return;
  best.index = -1;
  pass.designs.push_back(best);
  // The ray-optics refined best, evaluated first, may still be better.
  if (!pass.best || betterPo(best, pass.designs[*pass.best])) {
    // The index and the analysis must change together, since the analysis is that of the design
    // the index names.
    pass.best = pass.designs.size() - 1;
    pass.bestAnalysis = std::move(bestAnalysis);
  }
}

}  // namespace

namespace {

// One sampling serves every design of the study, sized for the largest subreflector and focal
// length in its ranges. The work estimate uses the same one, so it prices what the pass will run.
PoSampling studySampling(const StudyFile& study, double wavelength) {
  return poSamplingFor(wavelength, study.diameter,
                       largest(study.axis(AxisKind::kSubDiameter)),
                       largest(study.axis(AxisKind::kFocalLength)));
}

}  // namespace

// Estimated from the study alone, before any design is evaluated, so it takes the most designs the
// pass could run: those dropped for a warning are still counted.
double physicalOpticsPassWork(const StudyFile& study, double wavelength) {
  if (!usesPhysicalOptics(study.analysis)) return 0;
  const bool all = study.analysis == AnalysisKind::kPhysicalOptics;
  // The added 1 is the ray-optics refined best. A full study of 189 grid designs counts 190 plus
  // the whole refinement budget; a near-best one counts 190 or kMostNearBestDesigns, whichever is
  // less.
  const double designs =
      all ? static_cast<double>(study.designCount()) + 1 + kMostPoRefinement
          : static_cast<double>(std::min<std::int64_t>(study.designCount() + 1,
                                                       kMostNearBestDesigns));
  return designs * poWorkOf(studySampling(study, wavelength));
}

// Gives nothing when the study does not ask for physical optics or the grid has no best.
// `refinement` may be null; the grid's best then sets the window and no place is held back for a
// refined design.
std::optional<PoPass> runPhysicalOpticsPass(const DesignEvaluator& evaluator,
                                            const StudyGrid& grid,
                                            const GridOutcome& outcome,
                                            const Refinement* refinement,
                                            int workers,
                                            const PoProgress& progress) {
  const StudyFile& study = evaluator.study();
  if (!usesPhysicalOptics(study.analysis) || !outcome.best) {
    return std::nullopt;
  }
  PoPass pass;
  pass.analysis = study.analysis;
  const bool all = study.analysis == AnalysisKind::kPhysicalOptics;
  const float bestTotal =
      refinement ? refinement->best.totalDb : outcome.best->totalDb;
  std::vector<std::int64_t> chosen;
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(outcome.cells.size());
       ++i) {
    const CellSummary& c = outcome.cells[i];
    // A NaN total would leave the sort below without a consistent order.
    if (c.warned || std::isnan(c.totalDb)) continue;
    if (all || c.totalDb >= bestTotal - kNearBestWindowDb) chosen.push_back(i);
  }
  // Best first by ray optics, ties by grid order; the refined best takes
  // one of the places.
  std::stable_sort(chosen.begin(), chosen.end(),
                   [&](std::int64_t a, std::int64_t b) {
                     return outcome.cells[a].totalDb > outcome.cells[b].totalDb;
                   });
  // The limit holds only for the near-best pass; a full one evaluates every design chosen above.
  if (!all && chosen.size() > kMostNearBestDesigns - (refinement ? 1 : 0)) {
    chosen.resize(kMostNearBestDesigns - (refinement ? 1 : 0));
  }
  const double wavelength = evaluator.wavelength();
  const PoSampling sampling = studySampling(study, wavelength);
  // One design after another, each on every worker; the best's currents
  // are kept for its patterns.
  auto add = [&](const DesignPoint& point, std::int64_t index) {
    std::optional<PoAnalysis> analysis;
    pass.designs.push_back(evaluateByPhysicalOptics(evaluator, sampling, point,
                                                    index, workers, analysis));
    const PoDesign& d = pass.designs.back();
    // Strictly greater, so the first design evaluated keeps its place on a tie; with a refinement
    // that is the refined best.
    if (!d.omitted &&
        (!pass.best || d.totalDb > pass.designs[*pass.best].totalDb)) {
      // The former best's analysis is released here, so memory does not grow with the number of
      // designs.
      pass.best = pass.designs.size() - 1;
      pass.bestAnalysis = std::move(analysis);
    }
  };
  // Counts the planned designs only; the search's trials are reported through their own sink.
  const auto total =
      static_cast<std::int64_t>(chosen.size()) + (refinement ? 1 : 0);
  auto done = [&] {
    // The count is the number of designs stored, so this must be called after `add`.
    if (progress.designs) {
      progress.designs(static_cast<std::int64_t>(pass.designs.size()), total);
    }
  };
  if (refinement) {
    add(refinement->best.point, -1);
    done();
  }
  for (std::int64_t index : chosen) {
    add(grid.point(index), index);
    done();
  }
  // Runs last, because it picks its start from the grid designs already in the pass.
  if (all) {
    refineByPhysicalOptics(evaluator, grid, sampling, workers,
                           progress.refinement, pass);
  }
  return pass;
}

namespace {

// Sixteen names in the order appendValues writes them: the index, its thirteen numbers, then the
// flag and the reason. A column added here needs its value at the same place there.
constexpr const char* kPoColumns[] = {"grid_index",
                                      "focal_length",
                                      "subreflector_diameter",
                                      "effective_f_over_d",
                                      "spillover_db",
                                      "diffraction_db",
                                      "taper_db",
                                      "crosspol_db",
                                      "ruze_db",
                                      "total_db",
                                      "efficiency_percent",
                                      "gain_dbi",
                                      "geometrical_optics_total_db",
                                      "subreflector_wavelengths",
                                      "small_subreflector",
                                      "omitted"};

// Writes one row without its brackets or line end, which the callers add. `json` chooses how a
// missing value is shown: null, or an empty field in CSV.
void appendValues(std::string& out, const PoDesign& d, const char* separator,
                  bool json) {
  const float values[] = {
      d.point[0],      d.point[1],          d.effectiveFD, d.spilloverDb,
      d.diffractionDb, d.taperDb,           d.crosspolDb,  d.ruzeDb,
      d.totalDb,       d.efficiencyPercent, d.gainDbi,     d.geometricalTotalDb,
      d.subWavelengths};
  // A negative index marks a design found between grid points, by either refinement.
  out += d.index < 0 ? (json ? "null" : "") : std::to_string(d.index);
  for (float v : values) {
    out += separator;
    // JSON has no NaN or infinity, so null stands in; in CSV appendNumber writes nothing and the
    // separators keep the columns aligned.
    if (json && !std::isfinite(v))
      out += "null";
    else
      appendNumber(out, v);
  }
  out += separator;
  out += d.subWavelengths < kSmallSubWavelengths ? "true" : "false";
  // Why physical optics gave no numbers; the reasons hold no comma.
  out += separator;
  if (json)
    out += d.omitted ? jsonString(d.omitted) : "null";
  else if (d.omitted)
    out += d.omitted;
}

}  // namespace

// Rows stand in the order of evaluation, not of merit: the ray-optics refined best, the grid
// designs by falling ray-optics total, then a design the search found.
std::string poCsv(const PoPass& pass) {
  std::string out;
  for (std::size_t k = 0; k < std::size(kPoColumns); ++k) {
    if (k) out += ',';
    out += kPoColumns[k];
  }
  out += '\n';
  for (const PoDesign& d : pass.designs) {
    appendValues(out, d, ",", false);
    out += '\n';
  }
  return out;
}

// Names the columns once and gives each design as a plain array in that order, so a reader must
// match values to names by position.
std::string poJson(const PoPass& pass) {
  std::string out =
      "{\"analysis\": " + jsonString(analysisKindName(pass.analysis)) +
      ", \"evaluated\": " + std::to_string(pass.designs.size()) +
      ",\n \"columns\": [";
  for (std::size_t k = 0; k < std::size(kPoColumns); ++k) {
    if (k) out += ", ";
    out += jsonString(kPoColumns[k]);
  }
  out += "],\n \"designs\": [";
  for (std::size_t i = 0; i < pass.designs.size(); ++i) {
    out += i ? ",\n  [" : "\n  [";
    appendValues(out, pass.designs[i], ", ", true);
    out += "]";
  }
  out += "],\n \"best\": ";
  // The best is repeated as a full row rather than an index into the designs; it is null when
  // every design was omitted.
  if (pass.best) {
    out += "[";
    appendValues(out, pass.designs[*pass.best], ", ", true);
    out += "]";
  } else {
    out += "null";
  }
  out += "}";
  return out;
}

}  // namespace ringfocus::study
