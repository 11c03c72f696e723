// A feed's phase centre: the point on its axis about which the co-polar
// phase, weighted by power, is flattest out to a given angle.
#pragma once

#include <complex>
#include <optional>
#include <span>

#include "design/feed/feed_cuts.h"

namespace ringfocus {

// The axial position z of the phase centre, in the wavelength's unit, from
// the point the field's phase is referred to, positive along the beam (a
// horn's usually lies behind its aperture, z < 0): the z that, with a
// constant c, minimises the power-weighted mean square of
// psi(theta) - c - k z cos(theta) over 0 <= theta <= maxThetaDeg, psi the
// co-polar phase unwrapped from the axis outward and the weights
// |co|^2 sin(theta) dtheta. Samples must be fine enough that the phase moves
// less than half a turn between them. Nothing when fewer than two samples
// with power lie within the angle.
std::optional<double> phaseCentre(std::span<const double> thetaDeg,
                                  std::span<const std::complex<double>> co,
                                  double wavelength, double maxThetaDeg);

// The mean of the E- and H-plane phase centres of a feed's cuts.
std::optional<double> phaseCentre(const FeedCuts& cuts, double wavelength,
                                  double maxThetaDeg);

}  // namespace ringfocus
