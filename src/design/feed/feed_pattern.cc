#include "design/feed/feed_pattern.h"

#include <cstdio>

#include "design/design_state.h"

namespace ringfocus {
namespace {

std::string fixed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

FeedPattern FeedPattern::cosHalfAngle(float beamwidth, float level) {
  return FeedPattern(CosHalfAngleFeed{
      beamwidth, level, cosHalfAngleExponent(beamwidth, level), {}});
}

FeedPattern FeedPattern::edgeTaper(float taperDb, float thetaE) {
  // The beamwidth as the dialog prints the subtended angle.
  const float beamwidth = 2.0f * thetaE / kDegree;
  return FeedPattern(CosHalfAngleFeed{
      beamwidth, taperDb, cosHalfAngleExponent(beamwidth, taperDb), taperDb});
}

FeedPattern FeedPattern::cosTheta(float q) {
  return FeedPattern(CosThetaFeed{q});
}

std::variant<FeedPattern, FeedTableRefusal> FeedPattern::tabulated(
    std::span<const FeedTableRow> rows) {
  std::variant<FeedTable, FeedTableRefusal> table = FeedTable::make(rows);
  if (FeedTableRefusal* why = std::get_if<FeedTableRefusal>(&table))
    return std::move(*why);
  return FeedPattern(TabulatedFeed{std::make_shared<const FeedTable>(
      std::move(std::get<FeedTable>(table)))});
}

float FeedPattern::amplitude(float theta) const {
  return visit([theta](const auto& form) { return form.amplitude(theta); });
}

float FeedPattern::spilloverDb(float thetaE) const {
  return visit([thetaE](const auto& form) { return form.spilloverDb(thetaE); });
}

const char* FeedPattern::formName() const {
  if (std::holds_alternative<CosHalfAngleFeed>(form_)) return "cos^n(\u03b8/2)";
  if (std::holds_alternative<CosThetaFeed>(form_)) return "cos^q(\u03b8)";
  return "tabulated";
}

std::string FeedPattern::description() const {
  std::string text = formName();
  if (const CosHalfAngleFeed* f = cosHalfAngle()) {
    text += fixed(", n = %.2f", f->exponent);
    if (f->edgeTaperDb)
      text += fixed(", %.2f dB at the rim", -std::fabs(*f->edgeTaperDb));
  } else if (const CosThetaFeed* q = std::get_if<CosThetaFeed>(&form_)) {
    text += fixed(", q = %.2f", q->q);
  } else {
    const FeedTable& t = *std::get<TabulatedFeed>(form_).table;
    text += ", " + std::to_string(t.size()) + " angles, " +
            (t.planes() == 1 ? "one plane" : "two planes");
  }
  return text;
}

}  // namespace ringfocus
