// The feed's losses on a design in double precision, for choosing between
// designs: the aperture amplitude of geometrical optics from the exact ray
// map, integrated over the feed angle by a fixed Gauss-Legendre rule, so
// that the losses vary smoothly with the design's numbers (no ripple from
// where aperture samples happen to fall).
//
// Power leaving the feed between theta and theta + dtheta arrives on the
// aperture between rho(theta) and rho + drho, so the aperture amplitude is
// E(rho) = A(theta) sqrt(sin(theta) / (rho |drho/dtheta|)). Over the full
// circle of the main reflector's radius a (the blocked centre counts as
// area without field) the taper efficiency is
//   2 (int E rho drho)^2 / (a^2 int E^2 rho drho)
//   = 2 (int A sqrt(sin theta rho |rho'|) dtheta)^2 / (a^2 int A^2 sin theta
//   dtheta),
// both integrals over 0 .. the feed half-angle.
#pragma once

#include "design/antenna/antenna.h"
#include "design/feed/feed_pattern.h"
#include "design/geometry/exact_design.h"

namespace ringfocus {

struct AccurateLosses {
  double spilloverDb;  // the feed's power past the rim half-angle, dB
  double taperDb;      // the aperture's amplitude taper, dB
  // The aperture's phase error, dB (0 or less): the feed's co-polar phase
  // about the design's feed point, where it is not flat.
  double phaseDb = 0;
};

// The two integrals of the taper efficiency above, over 0 .. the design's
// feed half-angle, with the feed's amplitude (1 at its peak).
struct ApertureIntegrals {
  double field;  // int A sqrt(sin theta rho |rho'|) dtheta = int E rho drho
  double power;  // int A^2 sin theta dtheta = int E^2 rho drho
};
ApertureIntegrals apertureIntegrals(const ExactDesign& design,
                                    const FeedPattern& feed);

// Spillover from the feed's own spillover at the half-angle, taper from
// the integrals; NaN where the feed has no power inside the rim.
AccurateLosses accurateFeedLosses(const ExactDesign& design,
                                  const FeedPattern& feed);
// The same for the antenna's design and feed at its frequency: a pattern
// feed exactly as above; any other form with the spillover of its power
// density (both planes, co- and cross-polar) and the taper of the amplitude
// of its azimuthal mean power, and, where the feed's field is not real or
// its phase centre is not at the feed point, the phase error of the
// azimuthal mean co-polar field on the aperture:
//   |int c g dtheta|^2 / (int |c| g dtheta)^2,
// c = (E co + H co) / 2 times exp(j k d cos theta) for a phase centre d in
// front of the feed point, g = sqrt(sin theta rho |rho'|).
AccurateLosses accurateFeedLosses(const Antenna& antenna);

}  // namespace ringfocus
