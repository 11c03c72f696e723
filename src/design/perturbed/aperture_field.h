// The aperture field of a perturbed antenna and its far field. Feed rays
// are traced on a grid of feed directions; each carries to the aperture
// plane its path (the phase), its field vector (co- and cross-polar parts)
// and the power density the map from feed directions to aperture points
// gives it (|A|^2 u_z |J| = P(theta, phi) sin(theta), J the Jacobian of that
// map), so the aperture integral is taken over the feed's directions. The
// far field is the aperture integral of a Huygens aperture, in Ludwig's
// third definition with x the co-polar reference.
#pragma once

#include <complex>
#include <optional>
#include <span>
#include <vector>

#include "design/antenna/antenna.h"
#include "design/perturbed/reflector_system.h"

namespace ringfocus {

// Sampling of the feed's directions and of the struts' strips, in polar
// angles about the direction from the feed to the first reflector's vertex
// (where a ring-focus subreflector has its point): `radial` Gauss points (a
// multiple of 8) in each azimuth column between the column's first and last
// rays that reach the aperture, `azimuthal` evenly spaced columns;
// `strutAlong` Gauss points along each strut. Doubling every count moves
// the typical design's loss at the peak at 10 GHz (667 wavelengths across)
// by less than 3e-5 dB for any table row up to a wavelength, a feed moved
// 2 wavelengths across the axis included.
struct ApertureSampling {
  int radial = 64;
  int azimuthal = 192;
  int strutAlong = 96;
};

// One sample of the aperture integral: the field times its area element,
// with the phase exp(-j k path) (time factor exp(+j omega t)); struts'
// samples carry the field they remove, negated.
struct ApertureElement {
  double x;
  double y;
  double path;
  std::complex<double> ex;
  std::complex<double> ey;
};

struct ApertureField {
  std::vector<ApertureElement> elements;
  double wavelength = 0;
  double apertureRadius = 0;  // the main reflector's rim radius
  double feedPower = 0;       // all the feed radiates
  double spilloverPower = 0;  // rays missing a reflector
  double blockedPower = 0;    // rays landing in a strut's shadow
  // The widest gap between neighbouring samples of the feed's directions
  // in the aperture plane, along a column or across columns at the same
  // feed angle: beyond the angle whose sine is a part of wavelength / gap
  // (trustedFarFieldAngle), the sum aliases.
  double largestGap = 0;
};

// Traces the feed (its co- and cross-polar field with its phase, at
// `frequencyGHz`) over `sampling` and the struts' strips of `system`. The
// work is split by azimuth columns and struts into a fixed order, so the
// result does not depend on `workers`.
ApertureField illuminateAperture(const ReflectorSystem& system,
                                 const FeedField& feed, double frequencyGHz,
                                 double wavelength,
                                 const ApertureSampling& sampling,
                                 int workers = 1);
// The antenna built with `perturbation` (ringFocusSystem), lit by its feed.
ApertureField illuminateAperture(const Antenna& antenna,
                                 const Perturbation& perturbation,
                                 const ApertureSampling& sampling,
                                 int workers = 1);

// The field at aperture point (x, y), found by inverting the map from feed
// directions: lit is false where no ray lands (spillover, the central
// hole). `intensity` is the power per unit area crossing the plane,
// `amplitude` the field's magnitude |A| = sqrt(intensity / u_z).
struct AperturePoint {
  bool lit = false;
  double intensity = 0;
  double amplitude = 0;
  double path = 0;
  Vec3 field;      // unit with fieldImag: the real part
  Vec3 fieldImag;  // the imaginary part, set where `complex`
  bool complex = false;
};
AperturePoint apertureFieldAt(const ReflectorSystem& system,
                              const FeedField& feed, double frequencyGHz,
                              double x, double y);

// The far field in direction (theta, phi): co- and cross-polar components
// scaled so that |co|^2 + |cross|^2 is the gain over isotropic (of all the
// feed radiates), the phase referred to the aperture plane's centre, the
// factors exp(-j k r) / r and j omitted. Negative theta is the direction
// |theta|, phi + pi.
struct FarField {
  std::complex<double> co;
  std::complex<double> cross;
};
FarField farField(const ApertureField& field, double theta, double phi);
double gainDb(const FarField& f);

// The far field at each theta of the cut phi, split over `workers` by
// angle (the same numbers for any count). A caller that polls for signals
// during a long cut computes it in pieces of kCutTermsPerPiece terms
// (angles times aperture elements), some 0.1 s of one core's work.
inline constexpr double kCutTermsPerPiece = 1 << 22;
std::vector<FarField> farFieldCut(const ApertureField& field, double phi,
                                  std::span<const double> thetas,
                                  int workers = 1);

// The beam's peak: its direction and gain. Started from the plane that fits
// the aperture path best, then Newton steps on the log of the gain; the
// nine gains of each step are shared among `workers` (the same numbers for
// any count).
struct BeamPeak {
  double theta;
  double phi;
  double gainDb;
};
BeamPeak beamPeak(const ApertureField& field, int workers = 1);

// The far field along the cut of azimuth phi through `peak`: at each offset
// t (radians, negative on the far side) in the direction whose cosines are
// the peak's plus sin(t) (cos phi, sin phi). A squinted beam's sidelobes
// are looked for in such a cut; the cut through the axis may miss the beam.
std::vector<FarField> farFieldCutThrough(const ApertureField& field,
                                         const BeamPeak& peak, double phi,
                                         std::span<const double> offsets,
                                         int workers = 1);

// The full width between the half-power points of the cut phi through the
// peak at boresight (radians).
double halfPowerBeamwidth(const ApertureField& field, double phi);

// The highest first sidelobe of a cut sampled in dB: from the cut's largest
// value outward on each side to the first minimum, then to the next
// maximum; relative to the largest value. Nothing when neither side has
// one.
std::optional<double> firstSidelobeDb(std::span<const double> cutDb);

}  // namespace ringfocus
