// The feed: every form a design can be lit by, as one plain value, cheap to
// copy. It gives its amplitude at a feed angle, its spillover past a rim
// half-angle, its level at a design's rim and its own description. A feed
// chosen by its edge taper has a pattern only on a design: `on` resolves it
// at the design's rim half-angle, and the losses resolve it themselves.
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

// The cos^n(theta/2) feed whose level at each design's rim is taperDb,
// before it is resolved on a design; as a pattern it is the dialog's feed
// with the full subtended angle as beamwidth and the taper as level.
struct EdgeTaperFeed {
  float taperDb = 0;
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

// A measured pattern of one plane or two; the table is shared between
// copies.
struct TabulatedFeed {
  std::shared_ptr<const FeedTable> table;

  float amplitude(float theta) const { return table->amplitude(theta); }
  float spilloverDb(float thetaE) const { return table->spilloverDb(thetaE); }
};

class FeedPattern {
 public:
  using Form = std::variant<CosHalfAngleFeed, EdgeTaperFeed, CosThetaFeed,
                            TabulatedFeed>;

  // The dialog's feed: cos^n(theta/2) |level| dB down at the full beamwidth
  // (degrees).
  static FeedPattern cosHalfAngle(float beamwidth, float level);
  // The cos^n(theta/2) whose level at each design's rim is taperDb.
  static FeedPattern edgeTaper(float taperDb);
  // The edge-taper feed already resolved at the rim half-angle thetaE
  // (radians): edgeTaper(taperDb).on(thetaE).
  static FeedPattern edgeTaper(float taperDb, float thetaE);
  static FeedPattern cosTheta(float q);
  // A measured pattern, or why its table is refused (FeedTable::make).
  static std::variant<FeedPattern, FeedTableRefusal> tabulated(
      std::span<const FeedTableRow> rows);

  // The pattern on a design whose rim is seen at half-angle thetaE
  // (radians): the edge-taper form becomes its cos^n(theta/2), every other
  // form is itself.
  FeedPattern on(float thetaE) const;
  // Whether the pattern depends on the design (the edge-taper form).
  bool perDesign() const;

  // Amplitude at feed angle theta (radians), 1 at the peak; for a tabulated
  // feed of two planes, the symmetric pattern of FeedTable::amplitude. NaN
  // for the edge-taper form until it is resolved with `on`.
  float amplitude(float theta) const;
  // Amplitude in one principal plane (0 the E-plane, 1 the H-plane) at theta:
  // each plane as given for a tabulated feed of two planes, the symmetric
  // amplitude for every other form. For analyses that light the
  // subreflector with the planes apart.
  float planeAmplitude(int plane, float theta) const;
  // Spillover loss in dB (0 or less): the feed's power inside the cone of
  // half-angle thetaE (radians) relative to all it radiates. The edge-taper
  // form is resolved at thetaE.
  float spilloverDb(float thetaE) const;
  // The feed's level at a design's rim half-angle thetaE (radians), dB
  // relative to its peak; the edge-taper form is resolved there (and so
  // gives its taper, to float rounding).
  float rimLevelDb(float thetaE) const;

  const Form& form() const { return form_; }
  // Calls visitor(form) with the concrete form.
  template <class Visitor>
  decltype(auto) visit(Visitor&& visitor) const {
    return std::visit(std::forward<Visitor>(visitor), form_);
  }

  // The cos^n(theta/2) form, with its exponent and the beamwidth and level
  // the dialog would be given; null for the other forms (and for the
  // edge-taper form before it is resolved).
  const CosHalfAngleFeed* cosHalfAngle() const {
    return std::get_if<CosHalfAngleFeed>(&form_);
  }
  // The measured table; null for the other forms.
  const FeedTable* table() const;

  // Whether the dialog can be given this feed: a cos^n(theta/2) form.
  bool dialogExpressible() const;

  // The form alone, "cos^n(θ/2)", "cos^q(θ)" or "tabulated".
  const char* formName() const;
  // The form with its parameters, "cos^n(θ/2), n = 33.21" and so on.
  std::string description() const;

 private:
  explicit FeedPattern(Form form) : form_(std::move(form)) {}
  Form form_;
};

// Visitor from lambdas, one per form: a form without its lambda does not
// compile, so every place that tells the forms apart names a new one.
template <class... Fs>
struct FeedForms : Fs... {
  using Fs::operator()...;
};
template <class... Fs>
FeedForms(Fs...) -> FeedForms<Fs...>;

}  // namespace ringfocus
