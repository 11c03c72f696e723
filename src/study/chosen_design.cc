/*
 * Ranks a study's grid and computes what the outputs show of one design point. Both rankGrid and
 * computeChosenDesign take the same physical-optics pass, where null means ray optics alone. The
 * first overlays the pass's budgets on a copy of the ray-optics cells; the second evaluates the
 * point, attaches the pass's entry for it, then derives geometry, feed report, tolerances, struts
 * and CAD files from one exact solution. Those later results are optional fields, left empty where
 * the study does not ask for them or the exact geometry has no solution. closingLine and the two
 * accessors then read the finished ChosenDesign.
 */
#include "study/chosen_design.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cad/step/step_model.h"
#include "design/input_rules.h"
#include "design/physical_optics/physical_optics.h"
#include "design/units.h"
#include "io/fatal.h"
#include "study/design_rows.h"

namespace ringfocus::study {
namespace {

constexpr int kPageProfilePoints = 41;  // along each curve of the figure
constexpr int kJsonProfilePoints = 21;
// The physical-optics patterns reach 30 beamwidths (lambda / D each).
constexpr int kPatternAngles = 301;
constexpr double kPatternBeamwidths = 30;
// The strut cuts: 481 angles over +-6 half-power beamwidths.
constexpr int kStrutCutHalf = 240;
constexpr double kStrutCutPerBeamwidth = 40;
// The machining table's finest step that still resolves a reflector.
constexpr double kFinestMachiningMetres = 10e-6;

// Indexed by cut without a bounds check: the four patterns use all four entries and the three
// strut cuts the first three, so another cut needs another colour.
constexpr const char* kColours[] = {"#1f77b4", "#2ca02c", "#ff7f0e", "#d62728"};

// A design ranked by physical optics, in the fields the page's map, cuts
// and regions read.
DesignResult rankedResult(const PoDesign& d) {
  // Value-initialised, so that fields the pass has no figure for do not hold indeterminate values.
  DesignResult r{};
  r.point = d.point;
  r.effectiveFD = d.effectiveFD;
  r.spilloverDb = d.spilloverDb;
  r.taperDb = d.taperDb;
  r.ruzeDb = d.ruzeDb;
  r.totalDb = d.totalDb;
  r.efficiencyPercent = d.efficiencyPercent;
  r.gainDbi = d.gainDbi;
  return r;
}

// Angles go to patternCut in radians and into the curves in degrees. A dish 100 wavelengths across
// gives 30 / 100 = 0.3 rad, so widestDeg is about 17.19; the cap of 180 takes over below 30 / pi,
// about 9.5 wavelengths.
std::vector<FigureCurve> poPatterns(const PoAnalysis& a, double& widestDeg) {
  // Past the back (180 degrees) for a dish of fewer wavelengths: no cut
  // goes there.
  widestDeg = std::min(
      kPatternBeamwidths * a.wavelength / a.mainDiameter / kDegree, 180.0);
  std::vector<double> angles(kPatternAngles);
  for (int i = 0; i < kPatternAngles; ++i) {
    // Multiplying by the double first avoids integer division; dividing by 300 puts the 301st
    // angle exactly on the edge.
    angles[i] = widestDeg * i / (kPatternAngles - 1) * kDegree;
  }
  struct Cut {
    const char* name;
    CutPlane plane;
    bool cross;
  };
  const Cut cuts[] = {{"E-plane", CutPlane::E, false},
                      {"H-plane", CutPlane::H, false},
                      {"45 degree plane", CutPlane::Diagonal, false},
                      {"45 degree cross-polar", CutPlane::Diagonal, true}};
  std::vector<FigureCurve> out;
  for (std::size_t k = 0; k < std::size(cuts); ++k) {
    const std::vector<double> levels =
        patternCut(a, cuts[k].plane, angles, cuts[k].cross);
    FigureCurve c{cuts[k].name, kColours[k], {}};
    for (int i = 0; i < kPatternAngles; ++i) {
      // The floor keeps deep nulls, whose level in dB can run to minus infinity, from stretching
      // the curve's range.
      c.points.push_back({angles[i] / kDegree, std::max(levels[i], -80.0)});
    }
    out.push_back(std::move(c));
  }
  return out;
}

// Traces the same antenna twice, without and with struts, so that the two gains differ by the
// struts alone. The clear gain is read on the axis, while the blocked beam's peak is searched for
// because struts may squint it.
StrutResults strutResults(const StrutSpec& s, const Antenna& antenna,
                          int workers) {
  Perturbation p;
  p.struts = {s.count, s.width, s.footRadius};
  const ApertureField clear = illuminateAperture(antenna, {}, {}, workers);
  const ApertureField blocked = illuminateAperture(antenna, p, {}, workers);
  StrutResults out;
  out.spec = s;
  out.clearGainDb = gainDb(farField(clear, 0, 0));
  const BeamPeak peak = beamPeak(blocked, workers);
  out.blockedGainDb = peak.gainDb;
  const double beam = halfPowerBeamwidth(clear, 0.0);
  // Six beamwidths lie well within the angles the aperture's samples hold
  // for any design (both scale with the wavelengths across); a cut would
  // stop at their edge, less the squint, rather than draw aliased lobes.
  const double trusted =
      trustedFarFieldAngle(blocked.wavelength, blocked.largestGap) - peak.theta;
  std::vector<double> thetas;
  for (int i = -kStrutCutHalf; i <= kStrutCutHalf; ++i) {
    // In radians: 240 steps of a fortieth of a beamwidth reach 6 beamwidths each side. A beam of
    // 0.01 rad gives steps of 0.00025 rad and an edge of 0.06 rad, about 3.44 degrees.
    const double t = i * beam / kStrutCutPerBeamwidth;
    if (std::abs(t) <= trusted) thetas.push_back(t);
  }
  // When the squint uses up the whole limit, no angle passes the test above; one angle on the peak
  // keeps the back() below valid.
  if (thetas.empty()) thetas.push_back(0.0);
  // The angles ascend and are kept or dropped in pairs of opposite sign, so the last one is the
  // half-width of the cut.
  out.edgeDeg = thetas.back() / kDegreeDouble;
  int colour = 0;
  for (double phi : {0.0, 45.0, 90.0}) {
    // Through the beam's peak, so that a squinted beam's sidelobes are
    // those of its own cuts.
    const std::vector<FarField> cut =
        farFieldCutThrough(blocked, peak, phi * kDegreeDouble, thetas, workers);
    char name[32];
    std::snprintf(name, sizeof name, "\u03c6 = %g\u00b0", phi);
    FigureCurve c{name, kColours[colour++], {}};
    std::vector<double> db;
    for (std::size_t i = 0; i < cut.size(); ++i) {
      // Relative to the clear gain and not to the cut's own peak, so the top of the curve lies
      // below 0 dB by what the struts cost.
      db.push_back(gainDb(cut[i]) - out.clearGainDb);
      c.points.push_back({thetas[i] / kDegreeDouble, db.back()});
    }
    // Pushed in step with the cuts, so that one index serves both vectors.
    out.firstSidelobesDb.push_back(firstSidelobeDb(db));
    out.cuts.push_back(std::move(c));
  }
  return out;
}

const PoDesign* poDesignAt(const PoPass& pass, const DesignPoint& point) {
  // The best is tried first because another entry may have the same point. computeChosenDesign
  // recognises the best by its address, and would leave out the patterns if it were handed the
  // other entry.
  if (pass.best && pass.designs[*pass.best].point == point)
    return &pass.designs[*pass.best];
  for (const PoDesign& d : pass.designs) {
    if (d.point == point) return &d;
  }
  return nullptr;
}

}  // namespace

RankedGrid rankGrid(const GridOutcome& rays,
                    const std::optional<Refinement>& raysRefined,
                    const PoPass* pass) {
  RankedGrid r;
  r.rays = &rays;
  r.refined = raysRefined;
  r.evaluated = static_cast<std::int64_t>(rays.cells.size());
  // Without a best from the pass the ranking stays with ray optics: outcome() then reads the
  // caller's cells and the count is the whole grid.
  if (pass == nullptr || !pass->best) return r;
  r.physicalOptics = true;
  r.windowed = pass->analysis != AnalysisKind::kPhysicalOptics;
  r.evaluated = 0;
  // A copy, so the ray-optics cells remain as they were; the fields the pass does not overwrite
  // keep their ray-optics values.
  GridOutcome& po = r.byPhysicalOptics.emplace(rays);
  // Only what physical optics evaluated is ranked by it.
  for (CellSummary& c : po.cells) c.warned = true;
  // The copied best is ranked by ray-optics totals, which must not compete with physical-optics
  // ones, so it is found afresh below.
  po.best.reset();
  po.bestIndex = -1;
  for (const PoDesign& d : pass->designs) {
    // A design between the grid points has no cell; its index lies outside the grid and must not
    // be used to write one.
    if (d.index < 0 || d.index >= static_cast<std::int64_t>(po.cells.size()))
      continue;
    CellSummary& c = po.cells[static_cast<std::size_t>(d.index)];
    c.spilloverDb = d.spilloverDb;
    c.taperDb = d.taperDb;
    c.totalDb = d.totalDb;
    c.efficiencyPercent = d.efficiencyPercent;
    c.warned = !d.usable || std::isnan(d.totalDb);
    ++r.evaluated;
    // Strictly greater, so of equal totals the first in the pass's order stays best.
    if (!c.warned && (!po.best || d.totalDb > po.best->totalDb)) {
      po.best = rankedResult(d);
      po.bestIndex = d.index;
    }
  }
  // The pass's own best, which may lie between grid points, whereas po.best is found among the
  // cells.
  const DesignResult best = rankedResult(pass->designs[*pass->best]);
  r.refined = Refinement{best, pass->refinementEvaluations};
  if (!po.best) {
    // The window held the ray-optics refined best alone.
    po.best = best;
    po.bestIndex = rays.bestIndex;
  }
  return r;
}

float ChosenDesign::gainDbi() const {
  // Both conditions matter: a pass may supply a budget although ray optics chose the design, and
  // the budget may be absent although the analysis is physical optics. efficiencyPercent and
  // closingLine repeat this test and must change with it, or the gain, efficiency and named method
  // would disagree.
  return physicalOptics && analysis != AnalysisKind::kGeometricalOptics
             ? physicalOptics->gainDbi
             : rays.gainDbi;
}

float ChosenDesign::efficiencyPercent() const {
  return physicalOptics && analysis != AnalysisKind::kGeometricalOptics
             ? physicalOptics->efficiencyPercent
             : rays.efficiencyPercent;
}

double machiningStepMetres(const std::string& units) {
  const LengthUnit* unit = lengthUnitNamed(units);
  // An unknown unit name counts as metres. Millimetres give 1e-6 m and inches 2.54e-5 m.
  return 0.001 * (unit ? unit->metres : 1.0);
}

ChosenDesign computeChosenDesign(const DesignEvaluator& evaluator,
                                 const DesignPoint& point,
                                 const std::string& chosenBy,
                                 const PoPass* pass,
                                 const ChosenSettings& settings) {
  const StudyFile& study = evaluator.study();
  ChosenDesign c;
  c.analysis = study.analysis;
  c.chosenBy = chosenBy;
  // Also fills c.solved, whose feed half-angle the antenna below needs, so this comes first.
  c.rays = evaluator.evaluate(point, c.solved);
  c.ruzeDb = c.rays.ruzeDb;
  // The small margin keeps a step of exactly 10 um, that of a unit of one centimetre, from
  // counting as coarse through rounding.
  c.coarseMachining =
      study.outputs.machining &&
      machiningStepMetres(study.units) > kFinestMachiningMetres * (1 + 1e-9);
  if (pass) {
    if (const PoDesign* d = poDesignAt(*pass, point)) {
      c.physicalOptics = *d;
      // The currents that the patterns need are kept for the pass's best alone; another design
      // gets its budget without patterns.
      if (pass->best && d == &pass->designs[*pass->best] &&
          pass->bestAnalysis) {
        c.patterns = poPatterns(*pass->bestAnalysis, c.patternsWidestDeg);
      }
    }
  }
  const std::optional<ExactDesign> exact = evaluator.exactDesign(point);
  // The budgets set so far are returned, with geometry, tolerances, struts and CAD left empty;
  // readers must test those fields.
  if (!exact) return c;
  c.pageGeometry = bestGeometry(*exact, kPageProfilePoints);
  c.jsonGeometry = bestGeometry(*exact, kJsonProfilePoints);
  c.feedReport = evaluator.feedReport(*exact);
  // The one antenna both 3-D analyses take.
  const Antenna antenna = evaluator.antenna(*exact, c.solved.feedHalfAngle);
  if (study.tolerance) {
    if (settings.progress)
      settings.progress->phase("the chosen design's tolerance table");
    c.tolerance = toleranceTable(antenna, ApertureSampling{}, *study.tolerance,
                                 settings.workers);
  }
  if (study.struts) {
    if (settings.progress)
      settings.progress->phase("the chosen design's struts");
    c.struts = strutResults(*study.struts, antenna, settings.workers);
  }
  if (study.outputs.cad) {
    // Tested before the CAD phase is announced or a file is built, and only when the study wants
    // CAD, so other studies run without the STEP support.
    if (!stepAvailable()) throw FatalFault(kStepMissing);
    if (settings.progress)
      settings.progress->phase("the chosen design's CAD files");
    CadRequest request;
    request.unit = study.units;
    request.tolerance = study.outputs.cadTolerance;
    request.name = settings.cadName;
    c.cad = cadFiles(*exact, request);
  }
  if (settings.progress) settings.progress->finish();
  return c;
}

std::string coarseMachiningText(const StudyFile& study) {
  char step[64];
  // Metres to millimetres: a study in metres prints 1, one in inches 0.0254.
  std::snprintf(step, sizeof step, "%g",
                1e3 * machiningStepMetres(study.units));
  return "the machining table gives three decimals of " + study.units +
         ", steps of " + step +
         " mm, coarser than the 10 um a reflector's surface needs: give "
         "units = \"mm\" for a table in micrometres";
}

std::string closingLine(const StudyFile& study, const ChosenDesign& c) {
  const bool po =
      c.physicalOptics && c.analysis != AnalysisKind::kGeometricalOptics;
  char numbers[256];
  // The dimensions come from the ray-optics result whichever analysis chose the design, since both
  // describe the same point; only the gain and efficiency depend on the analysis.
  std::snprintf(numbers, sizeof numbers,
                "Ds %.5g %s, f/D %.5g, gain %.3f dBi (with the surface loss, "
                "by %s), efficiency %.2f %%",
                c.rays.point[static_cast<int>(AxisKind::kSubDiameter)],
                study.units.c_str(), c.rays.effectiveFD, c.gainDbi(),
                po ? "physical optics" : "ray optics", c.efficiencyPercent());
  const std::string warning = warningText(c.rays);
  return "ringfocus-study: chosen design " + std::string(numbers) + ", " +
         (warning.empty() ? std::string("no warning") : "warning: " + warning) +
         "\n";
}

}  // namespace ringfocus::study
