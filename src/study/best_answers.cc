#include "study/best_answers.h"

#include "report/design_output_questions.h"
#include "study/number_text.h"

namespace ringfocus::study {
namespace {

// The half-power beamwidth of the main beam is near 70 lambda/D degrees;
// the pattern runs over three of them in 60 steps.
constexpr float kBeamwidthFactor = 70.0f;
constexpr float kBeamwidths = 3.0f;
constexpr float kPatternSteps = 60.0f;
// The machining table's rows across the subreflector, and the points of
// each export across its reflector.
constexpr float kMachiningRows = 20.0f;
constexpr int kExportPoints = 51;

}  // namespace

std::string bestAnswers(const StudyFile& study, const StudyFeed& feed,
                        const DesignResult& best, const std::string& name,
                        float wavelength) {
  const std::string stem = name + "-best";
  const float feedValue = best.point[static_cast<int>(AxisKind::kFeedAngle)];
  std::string a;
  auto line = [&a](const std::string& text) { a.append(text).append("\n"); };
  line(stem + "-report.txt");
  line(numberText(best.point[static_cast<int>(AxisKind::kFocalLength)]));
  line(numberText(study.diameter));
  line(numberText(best.point[static_cast<int>(AxisKind::kSubDiameter)]));
  line(numberText(study.fdIsAngle ? -feedValue : feedValue));
  const float ds = best.point[static_cast<int>(AxisKind::kSubDiameter)];
  const std::string sub = "0 " + numberText(ds) + " ";
  const std::string main =
      numberText(ds) + " " + numberText(study.diameter) + " ";
  const std::string points = std::to_string(kExportPoints);
  const std::string unit = std::to_string(study.unitCode);
  const StudyOutputs& wanted = study.outputs;
  for (const DesignOutputQuestion& q : kDesignOutputQuestions) {
    switch (q.kind) {
      case DesignOutputKind::kMachining:
        if (!wanted.machining) break;
        line("y");
        line(sub + numberText(ds / kMachiningRows));
        continue;
      case DesignOutputKind::kTicraSub:
        if (!wanted.ticra) break;
        line("y");
        line(stem + "-sub-ticra.txt");
        line(sub + points);
        continue;
      case DesignOutputKind::kChampSub:
        if (!wanted.champ) break;
        line("y");
        line(stem + "-sub-champ.txt");
        line(unit);
        line(sub + points);
        continue;
      case DesignOutputKind::kTicraMain:
        if (!wanted.ticra) break;
        line("y");
        line(stem + "-main-ticra.txt");
        line(main + points);
        continue;
      case DesignOutputKind::kChampMain:
        if (!wanted.champ) break;
        line("y");
        line(stem + "-main-champ.txt");
        line(unit);
        line(main + points);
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
