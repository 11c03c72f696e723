#include "study/design_evaluation.h"

#include <cmath>
#include <optional>

#include "design/aperture/accurate_illumination.h"
#include "design/aperture/aperture_mapping.h"
#include "design/aperture/aperture_table.h"
#include "design/aperture/illumination.h"
#include "design/geometry/design_solution.h"
#include "design/geometry/design_verdict.h"
#include "design/geometry/exact_design.h"
#include "design/geometry/path_check.h"
#include "design/pattern/pattern_rows.h"
#include "design/ruze_loss.h"
#include "design/units.h"
#include "report/design_lines.h"

namespace ringfocus::study {
namespace {

// Rays traced to judge each design of a study.
constexpr int kJudgedRays = 41;

}  // namespace

DesignEvaluator::DesignEvaluator(const StudyFile& study)
    : study_(study),
      wavelength_(wavelengthIn(study.frequencyGHz, *study.unit())),
      ruzeDb_(static_cast<float>(ruzeLossDb(study.surfaceRms, wavelength_))) {}

std::optional<ExactDesign> DesignEvaluator::exactDesign(
    const DesignPoint& point) const {
  const double feedValue = point[static_cast<int>(AxisKind::kFeedAngle)];
  const double halfAngle = study_.fdIsAngle
                               ? 0.5 * feedValue * (kPiDouble / 180.0)
                               : feedHalfAngleOfFD(feedValue);
  return solveExactDesign(
      {point[static_cast<int>(AxisKind::kFocalLength)], study_.diameter,
       point[static_cast<int>(AxisKind::kSubDiameter)], halfAngle});
}

Antenna DesignEvaluator::antenna(const ExactDesign& exact,
                                 float rimHalfAngle) const {
  return antennaOf(exact, FeedField::ofPattern(study_.feed, rimHalfAngle),
                   study_.frequencyGHz, *study_.unit(), study_.surfaceRms,
                   hornRadius(rimHalfAngle));
}

DesignResult DesignEvaluator::evaluate(const DesignPoint& point,
                                       SolvedGeometry& geometry) const {
  // A fresh geometry, as the dialog's first design has: a design whose
  // solution fails must not see what the previous one left.
  geometry = SolvedGeometry{};
  DesignResult r;
  r.point = point;
  const float feedValue = point[static_cast<int>(AxisKind::kFeedAngle)];
  const DesignInputs inputs{point[static_cast<int>(AxisKind::kFocalLength)],
                            study_.diameter,
                            point[static_cast<int>(AxisKind::kSubDiameter)],
                            study_.fdIsAngle ? -feedValue : feedValue};
  const bool found = solveInputs(geometry, inputs);
  r.fault = checkDesign(geometry, found);
  if (r.fault == DesignFault::kNone) {
    // Judged on fewer rays and on the profile's knots alone than a single
    // design is: the full sampling would cost twenty times the rest of a
    // design. The warnings concern gross faults, which these rays show.
    const double wavelength[] = {wavelength_};
    r.unsound =
        !designVerdict(geometry, checkPathLengths(geometry, kJudgedRays), found,
                       wavelength, false, 1)
             .sound();
    r.hazards = feedHazardsOf(geometry, hornRadius(geometry.feedHalfAngle),
                              kJudgedRays);
  }
  r.effectiveFD = geometry.effectiveFD;
  r.subtendedAngleDeg = 2.0f * geometry.feedHalfAngle / kDegree;
  const ApertureMapping mapping = apertureMappingOf(geometry);

  ApertureTable amplitude;
  r.feed = feedLosses(mapping, study_.feed, amplitude);
  r.dialogSpilloverDb = r.feed.spillover;
  r.dialogTaperDb = r.feed.taper;
  r.spilloverDb = r.feed.spillover;
  r.taperDb = r.feed.taper;
  if (found) {
    const std::optional<ExactDesign> exact = exactDesign(point);
    if (exact) {
      const AccurateLosses losses =
          accurateFeedLosses(*exact, study_.feed.on(geometry.feedHalfAngle));
      r.spilloverDb = static_cast<float>(losses.spilloverDb);
      r.taperDb = static_cast<float>(losses.taperDb);
    }
  }
  const float directivity =
      directivityDb(geometry.mainDiameter, static_cast<float>(wavelength_),
                    r.spilloverDb, r.taperDb);

  r.edgeTaperDb = r.feed.rimLevelDb;
  r.ruzeDb = ruzeDb_;
  r.totalDb = r.spilloverDb + r.taperDb + r.ruzeDb;
  r.efficiencyPercent = 100.0f * std::pow(10.0f, r.totalDb / 10.0f);
  r.gainDbi = directivity + r.ruzeDb;
  return r;
}

std::optional<double> DesignEvaluator::hornRadius(float rimHalfAngle) const {
  if (study_.apertureDiameter) return *study_.apertureDiameter / 2.0;
  return study_.feed.visit(
      FeedForms{[&](const CosHalfAngleFeed& f) -> std::optional<double> {
                  return hornRadiusOfBeam(f.beamwidth / 2.0 * kPiDouble / 180.0,
                                          f.level, wavelength_);
                },
                [&](const EdgeTaperFeed& f) -> std::optional<double> {
                  return hornRadiusOfBeam(rimHalfAngle, f.taperDb, wavelength_);
                },
                [&](const CosThetaFeed& f) -> std::optional<double> {
                  // cos^(2q) theta falls as exp(-q theta^2) near the axis.
                  return hornRadiusOfWidth(std::sqrt(2.0 / f.q), wavelength_);
                },
                [](const TabulatedFeed&) -> std::optional<double> {
                  return std::nullopt;
                }});
}

bool DesignEvaluator::hornEstimated() const {
  return !study_.apertureDiameter && study_.feed.table() == nullptr;
}

const char* designWarningLine(const DesignResult& r) {
  const char* line = report::designWarning(r.fault);
  if (line == nullptr && r.unsound) line = report::kUnsoundWarning.data();
  if (line == nullptr) line = report::feedWarning(r.hazards.first());
  return line == nullptr ? nullptr : line + 1;
}

bool usableDesign(const DesignResult& r) {
  return designWarningLine(r) == nullptr && !std::isnan(r.totalDb);
}

bool betterDesign(const DesignResult& a, const DesignResult& b) {
  const bool aOk = usableDesign(a);
  const bool bOk = usableDesign(b);
  if (aOk != bOk) return aOk;
  return aOk && a.totalDb > b.totalDb;
}

}  // namespace ringfocus::study
