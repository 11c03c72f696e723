// The study's [compliance]: the chosen design's radiation over the whole
// sphere at the study's frequency, its cuts and its figures against each
// envelope, for the page, the JSON and NAME-pattern.cut.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "design/radiation/envelopes.h"
#include "study/design_evaluation.h"
#include "study/grid_run.h"
#include "study/study_file.h"
#include "study/study_grid.h"

namespace ringfocus::study {

struct ComplianceOutcome {
  std::string hub;
  double wavelengthsAcross = 0;  // D / lambda
  // The E-, H- and 45 degree cuts, then the study's plane when it names
  // one, over both halves as the envelopes are judged on them.
  std::vector<SphereCut> cuts;
  // Per envelope (the built-ins as listed, then the file's): at the named
  // plane, or the worst of the three.
  std::vector<Compliance> figures;
  double radiated = 0;  // of the feed's watt, over the sphere
  double absorbedInHub = 0;
  // Uniform records over -180 .. 180 deg of each cut, for the cut file.
  struct Records {
    double phiDeg;
    double startDeg;
    double stepDeg;
    std::vector<PolarisedField> values;
  };
  std::vector<Records> records;
  double frequencyGHz = 0;
  // With require = true: the designs judged, best first, until one met
  // every envelope with a verdict (the design to build), or all failed.
  struct Candidate {
    DesignPoint point;
    float effectiveFD;
    float totalDb;
    std::vector<Compliance> figures;
    bool meets;
  };
  bool required = false;
  std::vector<Candidate> candidates;
  // Over a band: the figures at each of its frequencies, the working
  // frequency's the ones above.
  struct AtFrequency {
    double frequencyGHz;
    double wavelengthsAcross;
    std::vector<Compliance> figures;
  };
  std::vector<AtFrequency> band;
};

// The design at `point` over the whole sphere at the study's frequency (or
// at `frequencyGHz` when positive), with its hub and surface; nothing
// without an exact geometry.
std::optional<WholeSphere> studySphere(const StudyFile& study,
                                       const DesignEvaluator& evaluator,
                                       const DesignPoint& point, int workers,
                                       double frequencyGHz = 0);

// Whether figures meet every envelope that gives a verdict.
bool meetsEvery(const std::vector<Compliance>& figures);

// With [compliance] require = true, the designs near the best by the
// near-best rule (the design to build first, then the grid's within
// kNearBestWindowDb of it, best first, at most kMostNearBestDesigns in
// all), judged in turn until one meets every envelope with a verdict;
// each candidate's figures, and which met (none: nothing).
struct RequiredSearch {
  std::vector<ComplianceOutcome::Candidate> candidates;
  std::optional<DesignResult> chosen;
};
RequiredSearch searchCompliant(const StudyFile& study,
                               const DesignEvaluator& evaluator,
                               const StudyGrid& grid,
                               const GridOutcome& outcome,
                               const DesignResult& toBuild, int workers);

// Nothing when the study has no [compliance], or the design has no exact
// geometry.
// `records`: also the cut file's uniform records; `frequencyGHz`, when
// positive, one of the band's in place of the study's.
std::optional<ComplianceOutcome> runCompliance(const StudyFile& study,
                                               const DesignEvaluator& evaluator,
                                               const DesignResult& chosen,
                                               int workers, bool records = true,
                                               double frequencyGHz = 0);

// Over a band, the chosen design's figures at each of its frequencies into
// `outcome` (that of the working frequency).
void judgeBandCompliance(const StudyFile& study,
                         const DesignEvaluator& evaluator,
                         const DesignResult& chosen, int workers,
                         ComplianceOutcome& outcome);

std::string complianceJson(const ComplianceOutcome& outcome);
std::string complianceSection(const ComplianceOutcome& outcome);
// NAME-pattern.cut: the cuts as a Ticra polar file (lines ended by CR LF,
// as the exports are), its phase reference in each cut's header line.
std::string patternCutText(const ComplianceOutcome& outcome);

}  // namespace ringfocus::study
