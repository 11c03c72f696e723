/*
 * Turns a point of a study's grid into comparable figures. The evaluation solves the geometry in
 * single precision, checks it, takes a first set of losses from the aperture mapping, then
 * replaces those with losses from the double-precision solution wherever one exists. A feed known
 * by its field is placed once per rim half-angle and kept in a mutex-guarded cache, the only state
 * that const calls change. Over a band, the total and efficiency are reworked from the results at
 * each frequency, so that step runs last. The ordering at the end ranks finished results, putting
 * those with a warning behind those without.
 */
#include "study/design_evaluation.h"

#include <algorithm>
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
// The most rim half-angles whose placed feed is kept.
constexpr std::size_t kMostPlacedFeeds = 512;

}  // namespace

// The study is held by reference, so it must outlive the evaluator, and its unit must be known
// because it is dereferenced here. The surface loss depends only on the study, so it is computed
// once; it uses wavelength_, which must stay declared before ruzeDb_.
DesignEvaluator::DesignEvaluator(const StudyFile& study)
    : study_(study),
      wavelength_(wavelengthIn(study.frequencyGHz, *study.unit())),
      ruzeDb_(static_cast<float>(ruzeLossDb(study.surfaceRms, wavelength_))) {}

std::optional<ExactDesign> DesignEvaluator::exactDesign(
    const DesignPoint& point) const {
  const double feedValue = point[static_cast<int>(AxisKind::kFeedAngle)];
  // A full angle of 120 degrees becomes 0.5 * 120 * pi / 180 = 1.047 rad; an f/D value goes
  // through its own conversion to the same half-angle.
  const double halfAngle = study_.fdIsAngle
                               ? 0.5 * feedValue * (kPiDouble / 180.0)
                               : feedHalfAngleOfFD(feedValue);
  return solveExactDesign(
      {point[static_cast<int>(AxisKind::kFocalLength)], study_.diameter,
       point[static_cast<int>(AxisKind::kSubDiameter)], halfAngle});
}

// Keys are compared as exact doubles, so half-angles that differ only by rounding are placed and
// stored separately. An empty result is cached too, and so is not tried again.
std::optional<PlacedFeed> DesignEvaluator::placedFeed(
    double rimHalfAngle) const {
  if (!study_.spectrum) return std::nullopt;
  {
    const std::lock_guard<std::mutex> hold(placed_->lock);
    const auto known = placed_->byRim.find(rimHalfAngle);
    if (known != placed_->byRim.end()) return known->second;
  }
  // Placed outside the lock: two workers may place the same feed at once,
  // and both get the same value.
  std::optional<PlacedFeed> placed =
      placeFeed(*study_.spectrum, study_.referenceGHz(), rimHalfAngle);
  const std::lock_guard<std::mutex> hold(placed_->lock);
  // The refinement asks at half-angles of its own; they are placed afresh
  // once the cache holds a grid's worth.
  if (placed_->byRim.size() >= kMostPlacedFeeds) return placed;
  // If another worker stored this angle in the meantime, emplace keeps that entry and returns it,
  // so callers share the first value stored.
  return placed_->byRim.emplace(rimHalfAngle, std::move(placed)).first->second;
}

std::optional<FeedFieldReport> DesignEvaluator::feedReport(
    const ExactDesign& exact) const {
  const double rim = exact.inputs.feedHalfAngle;
  std::optional<PlacedFeed> placed = placedFeed(rim);
  if (!placed) return std::nullopt;
  FeedFieldReport report;
  // Lit at the study's frequency, without surface error or horn radius: only the phase part of the
  // losses is read here.
  report.phaseLossDb =
      accurateFeedLosses(
          antennaOf(exact, placed->field, study_.frequencyGHz, *study_.unit()))
          .phaseDb;
  // A horn's phase centre lies behind its aperture (negative), so the
  // aperture stands that far in front of the feed point.
  report.apertureToSubreflector =
      exact.subVertexHeight - exact.feedHeight + placed->phaseCentre;
  if (study_.apertureDiameter)
    report.farFieldDistance =
        farFieldDistance(*study_.apertureDiameter, wavelength_);
  // Moved out last, since the loss and the distance above still read the field and the phase
  // centre.
  report.placed = std::move(*placed);
  return report;
}

double DesignEvaluator::apertureAhead(double rimHalfAngle) const {
  const std::optional<PlacedFeed> placed = placedFeed(rimHalfAngle);
  // A phase centre of -20 gives 20 ahead; one at or in front of the aperture gives 0, never a
  // negative distance.
  return placed ? std::max(0.0, -placed->phaseCentre) : 0.0;
}

Antenna DesignEvaluator::antenna(const ExactDesign& exact,
                                 float rimHalfAngle) const {
  return antenna(exact, rimHalfAngle, study_.frequencyGHz);
}

Antenna DesignEvaluator::antenna(const ExactDesign& exact, float rimHalfAngle,
                                 double frequencyGHz) const {
  if (const std::optional<PlacedFeed> placed = placedFeed(rimHalfAngle)) {
    // The horn radius comes from the study's wavelength even when another frequency is asked for,
    // so the horn keeps one physical size across the band.
    return antennaOf(exact, placed->field, frequencyGHz, *study_.unit(),
                     study_.surfaceRms, hornRadius(rimHalfAngle));
  }
  return antennaOf(exact, FeedField::ofPattern(study_.feed, rimHalfAngle),
                   frequencyGHz, *study_.unit(), study_.surfaceRms,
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
  // The sign tells the solver which quantity it gets: a subtended angle goes in negated, an f/D as
  // it is.
  const DesignInputs inputs{point[static_cast<int>(AxisKind::kFocalLength)],
                            study_.diameter,
                            point[static_cast<int>(AxisKind::kSubDiameter)],
                            study_.fdIsAngle ? -feedValue : feedValue};
  const bool found = solveInputs(geometry, inputs);
  r.fault = checkDesign(geometry, found);
  // A design that already has a fault skips these checks, leaving unsound false and the hazards at
  // their defaults; its fault alone gives the warning.
  if (r.fault == DesignFault::kNone) {
    // Judged on fewer rays and on the profile's knots alone than a single
    // design is: the full sampling would cost twenty times the rest of a
    // design. The warnings concern gross faults, which these rays show.
    const double wavelength[] = {wavelength_};
    r.unsound =
        !designVerdict(geometry, checkPathLengths(geometry, kJudgedRays), found,
                       wavelength, false, 1)
             .sound();
    r.hazards =
        feedHazardsOf(geometry, hornRadius(geometry.feedHalfAngle), kJudgedRays,
                      apertureAhead(geometry.feedHalfAngle));
  }
  r.effectiveFD = geometry.effectiveFD;
  r.subtendedAngleDeg = 2.0f * geometry.feedHalfAngle / kDegree;
  const ApertureMapping mapping = apertureMappingOf(geometry);

  ApertureTable amplitude;
  // These losses stand as the result when no exact solution is found, and are kept apart in the
  // dialog fields when one replaces them below.
  r.feed = feedLosses(mapping, study_.feed, amplitude);
  r.dialogSpilloverDb = r.feed.spillover;
  r.dialogTaperDb = r.feed.taper;
  r.spilloverDb = r.feed.spillover;
  r.taperDb = r.feed.taper;
  std::optional<ExactDesign> exact;
  std::optional<PlacedFeed> placed;
  if (found) {
    exact = exactDesign(point);
    if (exact) {
      placed = placedFeed(geometry.feedHalfAngle);
      const AccurateLosses losses =
          placed
              ? accurateFeedLosses(antennaOf(
                    *exact, placed->field, study_.frequencyGHz, *study_.unit()))
              : accurateFeedLosses(*exact,
                                   study_.feed.on(geometry.feedHalfAngle));
      r.spilloverDb = static_cast<float>(losses.spilloverDb);
      r.taperDb = static_cast<float>(losses.taperDb);
      r.phaseDb = static_cast<float>(losses.phaseDb);
    }
  }
  // The phase loss is passed in together with the taper. The surface loss is left out here and
  // added to the gain afterwards, so it counts once.
  const float directivity =
      directivityDb(geometry.mainDiameter, static_cast<float>(wavelength_),
                    r.spilloverDb, r.taperDb + r.phaseDb);

  r.edgeTaperDb = r.feed.rimLevelDb;
  r.ruzeDb = ruzeDb_;
  // Losses are negative decibels: -0.5 - 0.7 - 0.1 - 0.2 = -1.5 dB, which is 10^-0.15, or about
  // 70.8 % efficiency.
  r.totalDb = r.spilloverDb + r.taperDb + r.phaseDb + r.ruzeDb;
  r.efficiencyPercent = 100.0f * std::pow(10.0f, r.totalDb / 10.0f);
  r.gainDbi = directivity + r.ruzeDb;
  if (!study_.bandGHz.empty())
    judgeBand(r, geometry.mainDiameter, exact, placed);
  return r;
}

// Needs a non-empty band, since the mean divides by its size, and needs the losses and edge taper
// of `r` already filled in, since each frequency starts from them. It then overwrites the total
// and efficiency of `r` but leaves its gain alone.
void DesignEvaluator::judgeBand(DesignResult& r, float mainDiameter,
                                const std::optional<ExactDesign>& exact,
                                const std::optional<PlacedFeed>& placed) const {
  double worst = 0, sum = 0;
  for (std::size_t i = 0; i < study_.bandGHz.size(); ++i) {
    const float ghz = study_.bandGHz[i];
    BandResult b;
    b.frequencyGHz = ghz;
    b.spilloverDb = r.spilloverDb;
    b.taperDb = r.taperDb;
    b.phaseDb = r.phaseDb;
    b.edgeTaperDb = r.edgeTaperDb;
    // A feed that follows the frequency lights each design otherwise at
    // each; an amplitude pattern is the same at every frequency.
    if (exact && placed && ghz != study_.frequencyGHz) {
      const AccurateLosses losses = accurateFeedLosses(
          antennaOf(*exact, placed->field, ghz, *study_.unit()));
      b.spilloverDb = static_cast<float>(losses.spilloverDb);
      b.taperDb = static_cast<float>(losses.taperDb);
      b.phaseDb = static_cast<float>(losses.phaseDb);
      // Matched by exact equality; with no matching entry the level copied from `r` stays.
      for (const FeedAtFrequency& f : placed->frequencies)
        if (f.frequencyGHz == ghz)
          b.edgeTaperDb = static_cast<float>(f.rimLevelDb);
    }
    const double wavelength = wavelengthIn(ghz, *study_.unit());
    b.ruzeDb = static_cast<float>(ruzeLossDb(study_.surfaceRms, wavelength));
    b.totalDb = b.spilloverDb + b.taperDb + b.phaseDb + b.ruzeDb;
    b.efficiencyPercent = 100.0f * std::pow(10.0f, b.totalDb / 10.0f);
    b.gainDbi = directivityDb(mainDiameter, static_cast<float>(wavelength),
                              b.spilloverDb, b.taperDb + b.phaseDb) +
                b.ruzeDb;
    worst = i == 0 ? b.totalDb : std::min<double>(worst, b.totalDb);
    // Averaged as power, not decibels: -1 and -3 dB give (0.794 + 0.501) / 2 = 0.648, or -1.89 dB,
    // where the worst rule gives -3 dB.
    sum += std::pow(10.0, b.totalDb / 10.0);
    r.band.push_back(b);
  }
  const double mean =
      10.0 * std::log10(sum / static_cast<double>(study_.bandGHz.size()));
  r.totalDb =
      static_cast<float>(study_.bandRule == BandRule::kWorst ? worst : mean);
  r.efficiencyPercent = 100.0f * std::pow(10.0f, r.totalDb / 10.0f);
}

// A given diameter wins over any estimate. Otherwise the feed's form decides: a beamwidth is
// halved and turned into radians, an edge taper is read at the rim, and the cosine power uses the
// angle where its Gaussian falls to exp(-2), 0.5 rad for q = 8.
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

// Mirrors the choice in hornRadius: true exactly when the radius there comes from the feed's form
// rather than from a given diameter or not at all.
bool DesignEvaluator::hornEstimated() const {
  return !study_.apertureDiameter && study_.feed.table() == nullptr;
}

// The first cause found wins: the design check's fault, then the unsound verdict, then the first
// feed hazard. The returned pointer skips one character, the leading space, so each text must
// begin with one.
const char* designWarningLine(const DesignResult& r) {
  const char* line = report::designWarning(r.fault);
  if (line == nullptr && r.unsound) line = report::kUnsoundWarning.data();
  if (line == nullptr) line = report::feedWarning(r.hazards.first());
  return line == nullptr ? nullptr : line + 1;
}

bool usableDesign(const DesignResult& r) {
  return designWarningLine(r) == nullptr && !std::isnan(r.totalDb);
}

// Two unusable designs compare as equal whatever their totals, and a NaN total never reaches the
// comparison. This keeps the order consistent enough for sorting: -1.2 dB beats -1.5 dB, but a
// warned design at -0.9 dB loses to both.
bool betterDesign(const DesignResult& a, const DesignResult& b) {
  const bool aOk = usableDesign(a);
  const bool bOk = usableDesign(b);
  if (aOk != bOk) return aOk;
  return aOk && a.totalDb > b.totalDb;
}

}  // namespace ringfocus::study
