// A corrugated horn at its balanced hybrid condition: the HE11 aperture
// field J0(j01 r / a), linearly polarised, with the spherical phase front of
// the horn's flare, radiated as a Huygens aperture. Its co-polar planes are
// equal and it has no cross-polar field. A Huygens aperture with a curved
// phase front radiates slightly more than its power (7e-4 for an aperture
// of 3 wavelengths flared 12 degrees, less as it grows or flattens).
#pragma once

#include <optional>
#include <span>

#include "design/feed/feed_cuts.h"

namespace ringfocus {

// The first zero of J0.
inline constexpr double kBesselJ0FirstZero = 2.404825557695773;

struct CorrugatedHorn {
  double apertureRadius = 0;     // a, in any length unit
  double flareHalfAngleDeg = 0;  // 0 for a flat phase front (small flare)
};

// The horn of the given aperture diameter whose wall, from the flare's apex
// to the aperture's rim, is slantLength long; nothing unless the slant is
// longer than the aperture's radius.
std::optional<CorrugatedHorn> hornOfSlantLength(double apertureDiameter,
                                                double slantLength);

// The largest k a taken, an aperture of some 30,000 wavelengths.
inline constexpr double kMostHornSize = 1e5;

// The far field at each angle (degrees from the axis, 0 to 180), with
// |co|^2 the gain over isotropic of the power through the aperture and its
// phase referred to the aperture's centre; wavelength in the horn's unit.
// The aperture phase is k (sqrt(R0^2 + r^2) - R0), R0 = a / tan(flare),
// the distance from the apex to the aperture plane. The 45-degree plane is
// the same. A horn of no size, beyond kMostHornSize, or flared 90 degrees or
// more, or a wavelength not positive, gives NaN.
FeedCuts hornPattern(const CorrugatedHorn& horn, double wavelength,
                     std::span<const double> thetaDeg);

}  // namespace ringfocus
