#include "study/best_answers.h"

#include "study/number_text.h"

namespace ringfocus::study {
namespace {

// The half-power beamwidth of the main beam is near 70 lambda/D degrees;
// the pattern runs over three of them in 60 steps.
constexpr float kBeamwidthFactor = 70.0f;
constexpr float kBeamwidths = 3.0f;
constexpr float kPatternSteps = 60.0f;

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
  for (int k = 0; k < 5; ++k) line("n");  // machining table, four exports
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
