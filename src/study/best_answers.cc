#include "study/best_answers.h"

#include <string_view>

#include "report/design_output_questions.h"
#include "study/number_text.h"

namespace ringfocus::study {
namespace {

// The half-power beamwidth of the main beam is near 70 lambda/D degrees;
// the pattern runs over three of them in 60 steps.
constexpr float kBeamwidthFactor = 70.0f;
constexpr float kBeamwidths = 3.0f;
constexpr float kPatternSteps = 60.0f;
// The machining table's rows and the exports' points across a reflector.
constexpr int kMachiningRows = 12;
constexpr int kSubPoints = 13;
constexpr int kMainPoints = 21;

std::string stemOf(const std::string& reportName) {
  constexpr std::string_view kSuffix = "-report.txt";
  if (reportName.size() > kSuffix.size() &&
      reportName.compare(reportName.size() - kSuffix.size(), kSuffix.size(),
                         kSuffix) == 0) {
    return reportName.substr(0, reportName.size() - kSuffix.size());
  }
  return reportName + "-";
}

std::string exportName(const std::string& stem, const char* which,
                       const char* format) {
  return stem + "-" + which + "-" + format + ".txt";
}

}  // namespace

std::vector<std::string> answersFileNames(const StudyFile& study,
                                          const std::string& reportName) {
  const std::string stem = stemOf(reportName);
  std::vector<std::string> names{reportName};
  for (const char* which : {"sub", "main"}) {
    if (study.outputs.ticra) names.push_back(exportName(stem, which, "ticra"));
    if (study.outputs.champ) names.push_back(exportName(stem, which, "champ"));
  }
  return names;
}

std::string bestAnswers(const StudyFile& study, const FeedPattern& feed,
                        const DesignResult& best, const std::string& reportName,
                        float wavelength) {
  const float feedValue = best.point[static_cast<int>(AxisKind::kFeedAngle)];
  std::string a;
  auto line = [&a](const std::string& text) { a.append(text).append("\n"); };
  line(reportName);
  line(numberText(best.point[static_cast<int>(AxisKind::kFocalLength)]));
  line(numberText(study.diameter));
  line(numberText(best.point[static_cast<int>(AxisKind::kSubDiameter)]));
  line(numberText(study.fdIsAngle ? -feedValue : feedValue));
  const float ds = best.point[static_cast<int>(AxisKind::kSubDiameter)];
  const std::string stem = stemOf(reportName);
  const std::string subSpan = "0 " + numberText(ds) + " ";
  const std::string mainSpan =
      numberText(ds) + " " + numberText(study.diameter) + " ";
  const OutputsSpec& out = study.outputs;
  // Each output the dialog offers, in its order: yes with what it asks
  // next where the study asks for it, else no. CHAMP asks for its unit
  // before the points.
  auto exportFile = [&](const std::string& which, const char* format, bool unit,
                        const std::string& span, int points) {
    line("y");
    line(exportName(stem, which.c_str(), format));
    if (unit) line(std::to_string(study.unit()->code));
    line(span + std::to_string(points));
  };
  for (const DesignOutputQuestion& q : kDesignOutputQuestions) {
    switch (q.kind) {
      case DesignOutputKind::kMachining:
        if (!out.machining) break;
        line("y");
        line(subSpan + numberText(ds / kMachiningRows));
        continue;
      case DesignOutputKind::kTicraSub:
        if (!out.ticra) break;
        exportFile("sub", "ticra", false, subSpan, kSubPoints);
        continue;
      case DesignOutputKind::kChampSub:
        if (!out.champ) break;
        exportFile("sub", "champ", true, subSpan, kSubPoints);
        continue;
      case DesignOutputKind::kTicraMain:
        if (!out.ticra) break;
        exportFile("main", "ticra", false, mainSpan, kMainPoints);
        continue;
      case DesignOutputKind::kChampMain:
        if (!out.champ) break;
        exportFile("main", "champ", true, mainSpan, kMainPoints);
        continue;
    }
    line("n");
  }
  if (feed.dialogExpressible()) {
    line("y");  // aperture distribution with feed
    line(numberText(best.feed.beamwidth) + " " + numberText(best.feed.level));
    line("n");  // U-space pattern
    line("y");  // find pattern
    line(numberText(study.frequencyGHz));
    line(std::to_string(study.unit()->code));
    const float stop =
        kBeamwidths * kBeamwidthFactor * wavelength / study.diameter;
    line("0 " + numberText(stop) + " " + numberText(stop / kPatternSteps));
    line("y");  // normalised
    line("n");  // no further pattern
  }
  line("n");  // no (further) feed
  line("n");  // no loss sweep
  line("0");  // new focal length
  line("0");  // the end
  return a;
}

}  // namespace ringfocus::study
