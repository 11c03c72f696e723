// Physical optics of a ring-focus antenna: the feed illuminates the
// subreflector, whose surface currents J = 2 n x H_inc radiate the exact
// free-space field onto the main reflector; the main reflector's own
// currents, driven by that field, give the far field. Where geometrical
// optics lands every ray of the subreflector on the annulus, this counts the
// power that the subreflector's finite size diffracts past the main rim and
// into the central hole.
//
// The feed is a linearly polarised source with E-plane and H-plane
// patterns, so every current and field varies as cos(phi) or sin(phi)
// around the axis: a surface integral reduces to a sum along the generating
// curve of rings, each ring's azimuthal integral of the exact Green's
// function done by the trapezoidal rule (exact for band-limited periodic
// integrands). Frame: z from the main reflector toward the subreflector, x
// along the feed's E-field, phi = 0 the E-plane. Lengths in the design's
// unit; the wavelength is given in the same unit.
#pragma once

#include <complex>
#include <functional>
#include <span>
#include <vector>

#include "design/antenna/antenna.h"
#include "design/geometry/exact_design.h"
#include "design/input_rules.h"
#include "design/units.h"

namespace ringfocus {

using Complex = std::complex<double>;

// A ring of surface current of an x-polarised problem, with the ring's
// surface weight folded in (rho dl times the quadrature weight along the
// generating curve):
//   J(phi) = cos(phi) (jRho rho^ + jZ z^) + sin(phi) jPhi phi^.
struct CurrentRing {
  double rho;
  double z;
  double weight;
  Complex jRho;
  Complex jPhi;
  Complex jZ;
};

// The field of such currents at a point of the meridian, as its azimuthal
// harmonics: E = (eRho cos, ePhi sin, eZ cos), H = (hRho sin, hPhi cos,
// hZ sin) in cylindrical components at azimuth phi.
struct RingField {
  Complex eRho, ePhi, eZ;
  Complex hRho, hPhi, hZ;
};

// The exact (near and far) field of `rings` at (rho, z), each ring's
// azimuthal integral taken by the trapezoidal rule on `azimuthPoints`
// (even) points around the ring.
RingField radiateRings(std::span<const CurrentRing> rings, int azimuthPoints,
                       double k, double rho, double z);

// The far field of `rings` toward theta (from +z), as
//   r e^{jkr} E = cos(phi) e theta^ - sin(phi) h phi^.
struct RingFarField {
  Complex e;
  Complex h;
};
RingFarField farFieldOfRings(std::span<const CurrentRing> rings, double k,
                             double theta);

// Quadrature along each curve: Gauss-Legendre panels of fixed order, their
// number fixed by the largest sizes of a study at its frequency, so that the
// same sampling serves every design and no sampling change ripples a map.
struct PoSampling {
  int subPanels;      // along the subreflector, axis to rim
  int mainPanels;     // along the main reflector, inner edge to rim
  int holePanels;     // across the central hole
  int zonePanels;     // the sphere about the feed, main rim to horizontal
  int capPanels;      // the sphere about the feed, horizontal to the axis
  int azimuthPoints;  // around the largest subreflector ring (even)
  double density;     // the factor on every count
};
inline constexpr int kPanelOrder = 8;

// Sampling for designs up to these sizes at this wavelength; `density`
// scales every count (2 doubles them, for convergence checks).
PoSampling poSamplingFor(double wavelength, double largestMainDiameter,
                         double largestSubDiameter, double largestFocalLength,
                         double density = 1.0);

// The work of one analysis with this sampling, machine-independent: the
// terms of the Green's function summed, each a subreflector ring's
// azimuthal point seen from a node of the closed surface (an upper bound;
// the rings near the axis take fewer points).
double poWorkOf(const PoSampling& sampling);

// The four destinations of the feed's power (fractions of it, each its own
// flux integral of the total field through one part of a closed surface:
// the sphere about the feed through the main rim above the horizontal, the
// same sphere from the horizontal down to the main rim, the main reflector,
// the hole's plane disc). They sum to 1 up to the error of physical optics.
struct PoFractions {
  double missedSubreflector;
  double pastMainRim;
  double intoHole;
  double onAperture;
};

struct PoAnalysis {
  double wavelength;
  double mainDiameter;
  PoFractions fractions;
  // Budget, each a ratio (<= 1): spillover, the feed's power inside the
  // subreflector's rim angle (its pattern integrated, as ray optics has
  // it); diffraction, the flux onto the main reflector over that power (what
  // the subreflector intercepts by geometrical optics), so that spillover
  // times diffraction is fractions.onAperture; cross-polarisation and
  // illumination (amplitude and phase) over the aperture; surface is 1 for
  // a perfect surface.
  double spillover;
  double diffraction;
  double crossPolarisation;
  double illumination;
  double surface;
  // Aperture efficiency from the far field on axis, against pi D^2 / 4,
  // and the gain in dB.
  double apertureEfficiency;
  double gainDb;
  // The main reflector's currents, for patterns: those of the feed's
  // co-polar part, and (empty for a feed without a cross-polar field) those
  // of the part its cross-polar field adds, in that part's frame turned a
  // quarter about the axis.
  std::vector<CurrentRing> mainCurrents;
  std::vector<CurrentRing> crossPartCurrents;
};

// Called on the calling thread between bounded pieces of work (at most
// kPollNodes surface nodes, or kPollCutTerms ring terms of a cut), so that
// a caller can stop a long analysis by throwing from it; the workers have
// ended before the exception leaves.
using PoPoll = std::function<void()>;
inline constexpr int kPollNodes = 8;
inline constexpr double kPollCutTerms = 1 << 16;

// The whole analysis of one antenna, computed on up to `threads` threads;
// the result does not depend on `threads`. The feed radiates from its phase
// centre with its co- and cross-polar fields (amplitude and phase) in each
// plane; a cross-polar field costs a second analysis of its own part. The
// design must be within reach; a feed that radiates nothing gives NaN.
PoAnalysis analysePhysicalOptics(const Antenna& antenna,
                                 const PoSampling& sampling, int threads = 1,
                                 const PoPoll& poll = {});

// Pattern cuts of the main reflector's field: co-polar (Ludwig 3, x
// reference) in the E (phi = 0), H (phi = 90 deg) and 45 deg planes and the
// cross-polar field in the 45 deg plane, in dB relative to the co-polar
// field on axis. Angles in radians from the axis; one below 0 is the cut
// continued through the axis (the plane's other half, phi + pi), one past
// pi the cut continued through the back. Only the main reflector's
// currents radiate here: the feed's spill past the subreflector and the
// subreflector's own field, which set the pattern away from the main beam,
// are left out, so a cut holds over the main beam and its first sidelobes
// (within 2 dB of the whole sphere's, analyseWholeSphere, out to about 3
// wavelengths / D radians of the axis at 133 and 333 wavelengths across,
// and 1.4 to 12 dB off at 5 to 30 wavelengths / D).
enum class CutPlane { E, H, Diagonal };
std::vector<double> patternCut(const PoAnalysis& analysis, CutPlane plane,
                               std::span<const double> angles,
                               bool crossPolar = false,
                               const PoPoll& poll = {});

// Sources for fields away from the main reflector (the whole sphere): the
// pieces the analysis above is built from, each for the feed's co-polar
// part (its E- and H-plane co-polar fields), normalised so that the whole
// feed radiates one watt.

// The factor C on the feed's field that makes it radiate one watt; NaN
// when the feed radiates nothing.
double feedAmplitudeForOneWatt(const Antenna& antenna);

// The subreflector's currents J = 2 n x H_inc on `panels` Gauss-Legendre
// panels in the feed angle, axis to rim.
std::vector<CurrentRing> subreflectorCurrents(const Antenna& antenna,
                                              int panels);

// The field that falls on the main reflector's side of the antenna: the
// feed's direct field plus the exact field of its subreflector's currents
// (on the sampling's subreflector rules, as the analysis uses them), at
// each point of a meridian, on up to `threads` threads; the result does not
// depend on `threads`.
struct MeridianSpot {
  double rho;
  double z;
};
std::vector<RingField> incidentFields(const Antenna& antenna,
                                      const PoSampling& sampling,
                                      std::span<const MeridianSpot> points,
                                      int threads);

}  // namespace ringfocus
