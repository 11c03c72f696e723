// The one design a study names and everything its outputs show of it: the
// grid ranked by the study's analysis, the design that ranking chooses, and
// that design's geometry, budgets, patterns, tolerances, struts and CAD
// files, all computed before any output is written. The page, the JSON,
// the CSV and the answers file only render these values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cad/step/cad_files.h"
#include "design/geometry/solved_geometry.h"
#include "design/perturbed/tolerance_table.h"
#include "study/best_geometry.h"
#include "study/grid_run.h"
#include "study/physical_optics_pass.h"
#include "study/progress_line.h"
#include "study/refinement.h"
#include "study/study_grid.h"

namespace ringfocus::study {

// The grid as the map, the regions, the cuts and the ten best read it.
struct RankedGrid {
  // Whether the totals are by physical optics, and whether only the
  // designs within the near-best window were evaluated by it (the rest
  // then count as warned).
  bool physicalOptics = false;
  bool windowed = false;
  std::int64_t evaluated = 0;  // designs of the grid behind the ranking
  // The best between the grid points in the same terms; nothing without a
  // best.
  std::optional<Refinement> refined;

  // Cells and best by the ranking's analysis.
  const GridOutcome& outcome() const {
    return byPhysicalOptics ? *byPhysicalOptics : *rays;
  }

  const GridOutcome* rays = nullptr;  // outlives the ranking
  // The cells again by physical optics, only where it ranks them (ray
  // optics alone keeps no second copy of a million designs).
  std::optional<GridOutcome> byPhysicalOptics;
};

// The grid ranked by ray optics alone, or by the physical-optics pass;
// `rays` must outlive the ranking.
RankedGrid rankGrid(const GridOutcome& rays,
                    const std::optional<Refinement>& raysRefined,
                    const PoPass* pass);

// A curve of a figure: its name, colour and points (x, y).
struct FigureCurve {
  std::string name;
  std::string colour;
  std::vector<std::pair<double, double>> points;
};

// What radial struts cost the chosen design, by the 3-D trace.
struct StrutResults {
  StrutSpec spec;
  double clearGainDb = 0;         // directivity without struts, at boresight
  double blockedGainDb = 0;       // directivity at the beam peak with them
  std::vector<FigureCurve> cuts;  // phi = 0, 45, 90 degrees, dB re clear
  std::vector<std::optional<double>> firstSidelobesDb;  // per cut
  double edgeDeg = 0;  // the cuts reach +-edgeDeg
};

struct ChosenDesign {
  // The study's analysis, which chose it, and in words how ("the best by
  // physical optics, refined between the grid points").
  AnalysisKind analysis = AnalysisKind::kGeometricalOptics;
  std::string chosenBy;
  DesignResult rays;      // its ray-optics budget and judgement
  SolvedGeometry solved;  // as the dialog solves it, for its cross-section
  // Its dimensions, feed and profiles from the exact geometry: for the
  // page's figure and for the JSON.
  std::optional<BestGeometry> pageGeometry, jsonGeometry;
  // A feed known by its field, on this design.
  std::optional<FeedFieldReport> feedReport;
  // Its physical-optics budget and the page's patterns, with the
  // analysis.
  std::optional<PoDesign> physicalOptics;
  std::vector<FigureCurve> patterns;
  double patternsWidestDeg = 0;
  // The 3-D trace's results, where the study asks for them; the surface
  // loss that the trace leaves out, to refer its gains to the budget's.
  std::optional<ToleranceTable> tolerance;
  std::optional<StrutResults> struts;
  float ruzeDb = 0;
  std::optional<CadFiles> cad;
  // The machining table's three decimals are coarser than 10 um.
  bool coarseMachining = false;

  // Its gain with the surface loss and its efficiency by the analysis
  // that chose it.
  float gainDbi() const;
  float efficiencyPercent() const;
};

// The steps of the machining table (three decimals) in metres of `units`.
double machiningStepMetres(const std::string& units);

struct ChosenSettings {
  int workers = 1;
  ProgressLine* progress = nullptr;  // the phases' line, or nullptr
  std::string cadName;               // the STEP file's name in its header
};

// Everything asked of the design at `point`. `pass` null for ray optics
// alone; its best, when the analysis chose by it, carries the currents for
// the patterns. FatalFault as cadFiles gives one.
ChosenDesign computeChosenDesign(const DesignEvaluator& evaluator,
                                 const DesignPoint& point,
                                 const std::string& chosenBy,
                                 const PoPass* pass,
                                 const ChosenSettings& settings);

// Why the machining table is too coarse in the study's unit, and what to
// do: one sentence.
std::string coarseMachiningText(const StudyFile& study);

// The line standard error closes the run with.
std::string closingLine(const StudyFile& study, const ChosenDesign& chosen);

}  // namespace ringfocus::study
