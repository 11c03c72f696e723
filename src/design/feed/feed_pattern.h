// The feed as a radiation pattern: its amplitude at a feed angle, relative
// to its peak, and its spillover past the subreflector rim. A plain value,
// cheap to copy; the per-sample loops visit its form once and call the
// form's amplitude directly.
#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "design/feed/feed_model.h"
#include "design/feed/feed_table.h"

namespace ringfocus {

// cos^n(theta/2), n from a beamwidth and level as the dialog asks them.
struct CosHalfAngleFeed {
  float beamwidth = 0;  // degrees, the full beamwidth the dialog is given
  float level = 0;      // dB down at that beamwidth, sign ignored
  float exponent = 0;   // n = cosHalfAngleExponent(beamwidth, level)
  // Set when the feed was chosen by its taper at a design's rim (dB, as
  // given); the beamwidth is then that design's full subtended angle.
  std::optional<float> edgeTaperDb;

  float amplitude(float theta) const {
    return std::pow(std::cos(theta / 2.0f), exponent);
  }
  float spilloverDb(float thetaE) const {
    return spilloverLoss(exponent, thetaE);
  }
};

// Amplitude cos^q(theta) up to 90 degrees, nothing radiated beyond.
struct CosThetaFeed {
  float q = 0;

  float amplitude(float theta) const {
    const float c = std::cos(theta);
    return c > 0.0f ? std::pow(c, q) : 0.0f;
  }
  // The power cos^2q(theta) sin(theta) inside thetaE is 1 - cos^(2q+1)(thetaE)
  // of the hemisphere's.
  float spilloverDb(float thetaE) const {
    const float c = std::cos(thetaE);
    const float inside = c > 0.0f ? 1.0f - std::pow(c, 2.0f * q + 1.0f) : 1.0f;
    return 10.0f * std::log10(inside);
  }
};

// A measured pattern; the table is shared between copies.
struct TabulatedFeed {
  std::shared_ptr<const FeedTable> table;

  float amplitude(float theta) const { return table->amplitude(theta); }
  float spilloverDb(float thetaE) const { return table->spilloverDb(thetaE); }
};

class FeedPattern {
 public:
  using Form = std::variant<CosHalfAngleFeed, CosThetaFeed, TabulatedFeed>;

  // The dialog's feed: cos^n(theta/2) |level| dB down at the full beamwidth
  // (degrees).
  static FeedPattern cosHalfAngle(float beamwidth, float level);
  // The cos^n(theta/2) whose level at a design's rim half-angle thetaE
  // (radians) is taperDb: the dialog's feed with the full subtended angle
  // as beamwidth and the taper as level.
  static FeedPattern edgeTaper(float taperDb, float thetaE);
  static FeedPattern cosTheta(float q);
  // A measured pattern, or why its table is refused (FeedTable::make).
  static std::variant<FeedPattern, FeedTableRefusal> tabulated(
      std::span<const FeedTableRow> rows);

  // Amplitude at feed angle theta (radians), 1 at the peak.
  float amplitude(float theta) const;
  // Spillover loss in dB (0 or less): the feed's power inside the cone of
  // half-angle thetaE (radians) relative to all it radiates.
  float spilloverDb(float thetaE) const;

  // Calls visitor(form) with the concrete form, for loops over samples.
  template <class Visitor>
  decltype(auto) visit(Visitor&& visitor) const {
    return std::visit(std::forward<Visitor>(visitor), form_);
  }

  // The cos^n(theta/2) form, with its exponent and the beamwidth and level
  // the dialog would be given; null for the other forms.
  const CosHalfAngleFeed* cosHalfAngle() const {
    return std::get_if<CosHalfAngleFeed>(&form_);
  }

  // The form alone, "cos^n(θ/2)", "cos^q(θ)" or "tabulated".
  const char* formName() const;
  // The form with its parameters, "cos^n(θ/2), n = 33.21" and so on.
  std::string description() const;

 private:
  explicit FeedPattern(Form form) : form_(std::move(form)) {}
  Form form_;
};

}  // namespace ringfocus
