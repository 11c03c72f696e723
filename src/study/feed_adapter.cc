/*
 * Turns the feed given in a study into the pattern that lights a design, and reports what that
 * feed loses. A form that is the same for every design is built once in the constructor, so a
 * table the design floor refuses fails there; the edge taper depends on the design's half-angle
 * and is built anew in each patternFor call. losses goes through patternFor, so both kinds share
 * one path to the kernels.
 */
#include "study/feed_adapter.h"

#include <cmath>
#include <variant>
#include <vector>

#include "design/aperture/illumination.h"
#include "study/study_error.h"

namespace ringfocus::study {
namespace {

// The pattern file's table as the design floor takes it. A table may stop
// short of 180 degrees once it is below the floor: the rest carries no
// power, so its last level is held out to 180.
FeedPattern tabulatedFeed(const FeedTable& table, const std::string& path) {
  std::vector<FeedTableRow> rows;
  rows.reserve(table.angleDeg.size() + 1);
  for (std::size_t i = 0; i < table.angleDeg.size(); ++i)
    rows.push_back({table.angleDeg[i], table.levelDb[i], std::nullopt});
  // A table ending at 120 degrees with -65 dB gains the row 180, -65; the spare place reserved
  // above is for this row.
  if (!rows.empty() && rows.back().angleDeg < 180)
    rows.push_back({180, rows.back().levelDb, std::nullopt});
  auto made = FeedPattern::tabulated(rows);
  if (const auto* refusal = std::get_if<FeedTableRefusal>(&made))
    throw StudyError(path, 0, refusal->what);
  return std::get<FeedPattern>(std::move(made));
}

}  // namespace

StudyFeed::StudyFeed(const FeedSpec& spec) : spec_(spec) {
  switch (spec.form) {
    case FeedForm::kBeamwidth:
      fixed_ = FeedPattern::cosHalfAngle(spec.beamwidth, spec.level);
      break;
    case FeedForm::kCosQ:
      fixed_ = FeedPattern::cosTheta(spec.cosQ);
      break;
    case FeedForm::kPattern:
      fixed_ = tabulatedFeed(spec.table, spec.patternPath);
      break;
    case FeedForm::kEdgeTaper:
      break;  // chosen per design
  }
}

bool StudyFeed::dialogExpressible() const {
  return spec_.form == FeedForm::kBeamwidth ||
         spec_.form == FeedForm::kEdgeTaper;
}

FeedPattern StudyFeed::patternFor(const DesignState& state) const {
  if (fixed_) return *fixed_;
  return FeedPattern::edgeTaper(spec_.edgeTaper, state.feedHalfAngle);
}

float StudyFeed::levelDb(float theta) const {
  if (!fixed_) return 0;
  // The pattern gives amplitude, not power, hence the factor 20: an amplitude of 0.5 is -6.02 dB.
  return 20.0f * std::log10(fixed_->amplitude(theta));
}

FeedLosses StudyFeed::losses(const DesignState& state,
                             ApertureTable& amplitude) const {
  const FeedPattern pattern = patternFor(state);
  const ringfocus::FeedLosses kernel = feedLosses(state, pattern, amplitude);
  FeedLosses out;
  out.spilloverDb = kernel.spillover;
  out.taperDb = kernel.taper;
  const float thetaE = state.feedHalfAngle;
  // The other forms leave beamwidth and level at 0.
  if (const CosHalfAngleFeed* cosN = pattern.cosHalfAngle()) {
    out.beamwidth = cosN->beamwidth;
    out.level = cosN->level;
    // The rim level in closed form: with exponent 4 and a half-angle of 90 degrees, 80
    // log10(0.7071) = -12.04 dB.
    out.edgeTaperDb =
        20.0f * cosN->exponent * std::log10(std::cos(thetaE / 2.0f));
  } else {
    out.edgeTaperDb = 20.0f * std::log10(pattern.amplitude(thetaE));
  }
  return out;
}

}  // namespace ringfocus::study
