/*
 * Builds a feed as one of four forms held in a variant and answers questions about it by visiting
 * the form held. An edge-taper feed has no pattern until a rim half-angle is known: spillover and
 * rim level resolve it themselves, while the amplitude calls need it resolved beforehand.
 * Tabulated feeds are checked when built, so a refused table never becomes a feed.
 */
#include "design/feed/feed_pattern.h"

#include <cstdio>
#include <limits>

#include "design/geometry/solved_geometry.h"
#include "design/units.h"

namespace ringfocus {
namespace {

// The format must take exactly one double; text past 63 characters is cut off.
std::string fixed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

FeedPattern FeedPattern::cosHalfAngle(float beamwidth, float level) {
  return FeedPattern(CosHalfAngleFeed{
      beamwidth, level, cosHalfAngleExponent(beamwidth, level), {}});
}

FeedPattern FeedPattern::edgeTaper(float taperDb) {
  return FeedPattern(EdgeTaperFeed{taperDb});
}

FeedPattern FeedPattern::edgeTaper(float taperDb, float thetaE) {
  // The beamwidth as the dialog prints the subtended angle.
  const float beamwidth = 2.0f * thetaE / kDegree;
  // A quarter of this beamwidth is half the rim angle, which is where the exponent is fitted. A
  // rim at 45 degrees gives a beamwidth of 90, and a 12 dB taper then gives n = 17.45.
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
  // Copies of the feed share this one table, which is const so that no copy can alter another's
  // pattern.
  return FeedPattern(TabulatedFeed{std::make_shared<const FeedTable>(
      std::move(std::get<FeedTable>(table)))});
}

// A feed that is already resolved comes back unchanged, even for a different thetaE, so keep the
// unresolved feed to light several designs.
FeedPattern FeedPattern::on(float thetaE) const {
  if (const auto* taper = std::get_if<EdgeTaperFeed>(&form_))
    return edgeTaper(taper->taperDb, thetaE);
  return *this;
}

bool FeedPattern::perDesign() const {
  return std::holds_alternative<EdgeTaperFeed>(form_);
}

float FeedPattern::amplitude(float theta) const {
  // For the edge-taper form the exact lambda is preferred to the generic one, which would not
  // compile there because that form has no amplitude.
  return visit(
      FeedForms{[](const EdgeTaperFeed&) { return kNaN; },
                [theta](const auto& form) { return form.amplitude(theta); }});
}

float FeedPattern::planeAmplitude(int plane, float theta) const {
  // The plane number matters only here; for a one-plane table or another form it is ignored.
  if (const FeedTable* t = table(); t != nullptr && t->planes() == 2)
    return t->planeAmplitude(plane, theta);
  return amplitude(theta);
}

float FeedPattern::spilloverDb(float thetaE) const {
  // After `on` the edge-taper form cannot occur, but the visitor must still accept it to compile.
  return on(thetaE).visit(FeedForms{
      [](const EdgeTaperFeed&) { return kNaN; },
      [thetaE](const auto& form) { return form.spilloverDb(thetaE); }});
}

float FeedPattern::rimLevelDb(float thetaE) const {
  // Kept in a local because cosHalfAngle() returns a pointer into it.
  const FeedPattern pattern = on(thetaE);
  // For cos^n(theta/2) the level is n times that of cos(theta/2), which
  // keeps the digits a power of a small number would lose.
  if (const CosHalfAngleFeed* cosN = pattern.cosHalfAngle())
    return 20.0f * cosN->exponent * std::log10(std::cos(thetaE / 2.0f));
  // Zero amplitude gives minus infinity, as for cos^q(theta) with a rim beyond 90 degrees.
  return 20.0f * std::log10(pattern.amplitude(thetaE));
}

// The pointer does not own the table: it stays valid only while some copy of the feed holds it.
const FeedTable* FeedPattern::table() const {
  const auto* tabulated = std::get_if<TabulatedFeed>(&form_);
  return tabulated ? tabulated->table.get() : nullptr;
}

bool FeedPattern::dialogExpressible() const {
  return visit(FeedForms{[](const CosHalfAngleFeed&) { return true; },
                         [](const EdgeTaperFeed&) { return true; },
                         [](const CosThetaFeed&) { return false; },
                         [](const TabulatedFeed&) { return false; }});
}

const char* FeedPattern::formName() const {
  return visit(
      FeedForms{[](const CosHalfAngleFeed&) { return "cos^n(\u03b8/2)"; },
                [](const EdgeTaperFeed&) { return "cos^n(\u03b8/2)"; },
                [](const CosThetaFeed&) { return "cos^q(\u03b8)"; },
                [](const TabulatedFeed&) { return "tabulated"; }});
}

std::string FeedPattern::description() const {
  const std::string name = formName();
  return visit(FeedForms{
      [&](const CosHalfAngleFeed& f) {
        std::string text = name + fixed(", n = %.2f", f.exponent);
        // Set only when the feed was resolved from an edge taper. The sign is normalised, so
        // tapers of 12 and -12 both print as -12.00 dB.
        if (f.edgeTaperDb)
          text += fixed(", %.2f dB at the rim", -std::fabs(*f.edgeTaperDb));
        return text;
      },
      [&](const EdgeTaperFeed& f) {
        return name +
               fixed(", %.2f dB at each design's rim", -std::fabs(f.taperDb));
      },
      [&](const CosThetaFeed& f) { return name + fixed(", q = %.2f", f.q); },
      [&](const TabulatedFeed& f) {
        return name + ", " + std::to_string(f.table->size()) + " angles, " +
               (f.table->planes() == 1 ? "one plane" : "two planes");
      }});
}

}  // namespace ringfocus
