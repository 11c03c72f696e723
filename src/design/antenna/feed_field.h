// The feed as the analyses see it: its complex far field, co- and
// cross-polar, in its E- and H-planes, as functions of the angle from its
// boresight and of the frequency, with its phase centre. One value of
// every form a feed can take; a new form is a new alternative of the
// variant, and the compiler names each place that must handle it.
#pragma once

#include <complex>
#include <memory>
#include <variant>
#include <vector>

#include "design/feed/feed_cuts.h"
#include "design/feed/feed_pattern.h"

namespace ringfocus {

// The field radiated in one principal plane at one angle: the co-polar and
// the cross-polar amplitudes in Ludwig's third definition, x (the E-plane's
// direction) the co-polar reference. The phase is referred to the feed's
// phase centre.
struct CoCross {
  std::complex<double> co;
  std::complex<double> cross;
};

// Both principal planes at one angle theta. Between them the field is
//   E_theta = e.co cos(phi) + h.cross sin(phi),
//   E_phi   = -h.co sin(phi) + e.cross cos(phi),
// times e^{-jkr} / r, phi = 0 the E-plane: the x-polarised part (e.co,
// h.co) and the y-polarised part a cross-polar field adds.
struct FeedPlaneFields {
  CoCross e;
  CoCross h;
};

// cos^n(theta/2) in both planes, in double precision, flat phase, no
// cross-polar field, the same at every frequency.
struct CosHalfAngleField {
  double exponent = 0;
};

// A feed of the study's and the module's forms (FeedPattern) resolved on a
// design: each principal plane's amplitude as the pattern gives it, in
// single precision as the dialog computes it; flat phase, no cross-polar
// field, the same at every frequency.
struct PatternField {
  FeedPattern pattern;
};

// Fields given at angles in both planes, at one frequency or several (a
// measured or computed feed): linear in the angle between the given ones
// (real and imaginary parts apart), nothing beyond the last; at a
// frequency between two cuts, the nearer cut's (the lower at the midpoint).
struct PlaneCut {
  double frequencyGHz = 0;
  std::vector<double> angles;           // radians, ascending, from 0
  std::vector<FeedPlaneFields> fields;  // one per angle
};
struct PlaneCutField {
  std::shared_ptr<const std::vector<PlaneCut>> cuts;  // ascending frequency
};

class FeedField {
 public:
  using Form = std::variant<CosHalfAngleField, PatternField, PlaneCutField>;

  // Any form, with its phase centre (below).
  static FeedField of(Form form, double phaseCentre = 0);
  // cos^n(theta/2) of exponent n.
  static FeedField cosHalfAngle(double exponent);
  // The cos^n(theta/2) that is `levelDb` (> 0) down at `angle` (radians
  // from the boresight).
  static FeedField cosHalfAngleDown(double angle, double levelDb);
  // A pattern on the design whose rim is seen at `rimHalfAngle` (radians):
  // an edge-taper feed is resolved there.
  static FeedField ofPattern(const FeedPattern& pattern, float rimHalfAngle);
  // Cuts of the field, and the phase centre they are referred to. A cut
  // with fewer than two angles, or angles and fields of different counts,
  // radiates nothing.
  static FeedField ofCuts(std::vector<PlaneCut> cuts, double phaseCentre = 0);
  // The principal-plane cuts of a horn, a beam or a cut file at one
  // frequency, their phase referred to the point `phaseCentre` in front of
  // the design's feed point (minus the fitted phase centre puts that centre
  // on the design's feed point).
  static FeedField ofFeedCuts(const FeedCuts& cuts, double frequencyGHz,
                              double phaseCentre = 0);

  // The field in both planes at theta (radians, 0 .. pi) and the frequency.
  FeedPlaneFields at(double theta, double frequencyGHz) const;
  // How far in front of the point the design puts the feed at, along the
  // feed's boresight and in the design's length unit, lies the point the
  // field's phase is referred to: the phase centre of a feed whose phase
  // is flat.
  double phaseCentre() const { return phaseCentre_; }
  // Whether every field is real and co-polar (a flat phase, no cross-polar
  // part), so that an analysis may take the co-polar amplitudes alone.
  bool realCoPolar() const { return realCoPolar_; }

  const Form& form() const { return form_; }

 private:
  FeedField(Form form, double phaseCentre);
  Form form_;
  double phaseCentre_;
  bool realCoPolar_;
};

}  // namespace ringfocus
