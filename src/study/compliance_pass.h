// The study's [compliance]: the chosen design's radiation over the whole
// sphere at the study's frequency, its cuts and its figures against each
// envelope, for the page, the JSON and NAME-pattern.cut.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "design/radiation/envelopes.h"
#include "study/design_evaluation.h"
#include "study/study_file.h"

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
};

// Nothing when the study has no [compliance], or the design has no exact
// geometry.
std::optional<ComplianceOutcome> runCompliance(const StudyFile& study,
                                               const DesignEvaluator& evaluator,
                                               const DesignResult& chosen,
                                               int workers);

std::string complianceJson(const ComplianceOutcome& outcome);
std::string complianceSection(const ComplianceOutcome& outcome);
// NAME-pattern.cut: the cuts as a Ticra polar file (lines ended by CR LF,
// as the exports are), its phase reference in each cut's header line.
std::string patternCutText(const ComplianceOutcome& outcome);

}  // namespace ringfocus::study
