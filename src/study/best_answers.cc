#include "study/best_answers.h"

#include <string_view>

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

}  // namespace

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
  if (out.machining) {
    line("y");
    line(subSpan + numberText(ds / kMachiningRows));
  } else {
    line("n");
  }
  // The subreflector's exports, then the main reflector's; CHAMP asks for
  // its unit before the points.
  auto exports = [&](const std::string& which, const std::string& span,
                     int points) {
    if (out.ticra) {
      line("y");
      line(stem + "-" + which + "-ticra.txt");
      line(span + std::to_string(points));
    } else {
      line("n");
    }
    if (out.champ) {
      line("y");
      line(stem + "-" + which + "-champ.txt");
      line(std::to_string(study.unitCode));
      line(span + std::to_string(points));
    } else {
      line("n");
    }
  };
  exports("sub", subSpan, kSubPoints);
  exports("main", mainSpan, kMainPoints);
  if (feed.dialogExpressible()) {
    line("y");  // aperture distribution with feed
    line(numberText(best.feed.beamwidth) + " " + numberText(best.feed.level));
    line("n");  // U-space pattern
    line("y");  // find pattern
    line(numberText(study.frequencyGHz));
    line(std::to_string(study.unitCode));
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
