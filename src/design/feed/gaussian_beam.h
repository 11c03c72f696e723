// A feed known as a fundamental Gaussian beam: the field exp(-r^2 / w0^2)
// of flat phase across its waist, radiated as a Huygens aperture, so its
// far field is the waist's exact transform with the obliquity (1 + cos)/2.
#pragma once

#include <optional>
#include <span>

#include "design/feed/feed_cuts.h"

namespace ringfocus {

struct GaussianBeam {
  double waistRadius = 0;    // w0, in any length unit
  double waistPosition = 0;  // along the axis from the feed's reference
                             // point, positive along the beam
};

// The beam whose co-polar level at angleDeg is levelDb (negative) against
// its axis, at the wavelength; nothing when no waist gives it (the
// obliquity alone falls below the level there).
std::optional<GaussianBeam> gaussianBeamOfLevel(double levelDb, double angleDeg,
                                                double wavelength,
                                                double waistPosition);

// The far field at each angle (degrees from the axis, 0 to 180): |co|^2 the
// gain over isotropic of the power through the waist,
// co = sqrt(2) k w0 (1 + cos)/2 exp(-(k w0 sin / 2)^2) exp(j k z0 cos), the
// phase referred to the reference point; no cross-polar field, and the
// 45-degree plane the same.
FeedCuts gaussianBeamPattern(const GaussianBeam& beam, double wavelength,
                             std::span<const double> thetaDeg);

}  // namespace ringfocus
