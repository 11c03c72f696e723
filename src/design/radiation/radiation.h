// The antenna's radiation in every direction: the sum of the feed's direct
// field, the far field of the subreflector's physical-optics currents (its
// shadow on the feed's field forward, what it sends past the main rim and
// into the hole backward), the far field of the main reflector's currents
// (driven by the subreflector's exact near field) and that of whatever
// closes the central hole. The feed's horn, struts and second bounces are
// left out. Frame and units as in physical optics: theta from the beam axis
// (+z), phi = 0 the feed's E-plane, gain against the feed's total power.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "design/antenna/antenna.h"
#include "design/physical_optics/physical_optics.h"

namespace ringfocus {

// What fills the main reflector's hole inside its inner edge, under the
// feed: a flat conducting disc at the inner edge's height with its own
// currents; an absorber there (what falls on it is lost and it only casts
// its shadow); or nothing (the field passes the reflector's plane).
enum class Hub { Conducting, Absorbing, Open };
std::optional<Hub> hubNamed(std::string_view name);
std::string_view hubName(Hub hub);

// Every source of one design's field for a one-watt feed. Each current set
// radiates r e^{jkr} E = cos(phi) e(theta) theta^ - sin(phi) h(theta) phi^.
struct WholeSphere {
  double wavelength;
  double mainDiameter;
  Hub hub;
  // The feed (none: no direct field) at its frequency; its co-polar part
  // radiates, its cross-polar field is left out.
  std::optional<FeedField> feed;
  double frequencyGHz;
  double feedAmplitude;  // C on the feed's field for one watt
  double feedHeight;     // z of its phase centre
  double hubHeight;      // z of the inner edge, where the hub lies
  std::vector<CurrentRing> subCurrents;
  std::vector<CurrentRing> mainCurrents;
  std::vector<CurrentRing> hubCurrents;
  // An absorbing hub's magnetic currents M / eta, written as electric rings
  // of the problem turned by 90 degrees (their field follows by duality).
  std::vector<CurrentRing> hubMagneticCurrents;
  PoFractions fractions;  // where the feed's power goes (physical optics)
  double absorbedInHub;   // power the absorbing hub takes (else 0)
  double mainBeamGainDb;  // the main reflector's currents alone, on axis
  // The field factor of the main reflector's surface error on its
  // reflected field (1 for a perfect surface; see applySurfaceRms).
  double surfaceAmplitude = 1.0;
  // The direction (deg) of the subreflector's rays that graze the inner
  // edge: beyond it they fall into the hole, short of it they meet the
  // main reflector or pass its rim.
  double spillLimitDeg;
  // The subreflector's edge and the main rim as the feed sees them (deg):
  // between them the feed's spill leaves the antenna.
  double subEdgeFromFeedDeg;
  double mainRimFromFeedDeg;
};

// The sampling is that of physical optics for this design at `density`,
// refined along both reflectors and the hub so that the currents' far field
// holds at every angle; the antenna's surface rms applied (applySurfaceRms).
// The result does not depend on `threads`. Every call below that takes a
// `poll` runs it on the calling thread between bounded pieces of work (as
// physical optics does: kPollNodes surface nodes, or about kPollCutTerms
// ring terms of the far field), so that a caller may stop it by throwing.
WholeSphere analyseWholeSphere(const Antenna& antenna, Hub hub,
                               double density = 1.0, int threads = 1,
                               const PoPoll& poll = {});

// A main reflector whose surface has the rms error `rms` (in the design's
// unit): its reflected field, radiated into the front hemisphere, falls by
// Ruze's factor exp(-(4 pi rms / lambda)^2 / 2) in amplitude, the power lost
// being scattered widely (not modelled); behind the reflector its currents
// cast the same shadow. The gain on axis falls by Ruze's loss.
void applySurfaceRms(WholeSphere& sphere, double rms);

// The field toward theta (radians, 0 .. pi) split by its sources.
struct FieldParts {
  RingFarField feed;
  RingFarField sub;
  RingFarField main;
  RingFarField hub;
  RingFarField total() const;
};
FieldParts fieldPartsToward(const WholeSphere& sphere, double theta);

// The rings whose far field one direction sums, over all the sources.
std::size_t ringsPerDirection(const WholeSphere& sphere);

// The far field of rings, as farFieldOfRings computes it, with Bessel
// functions of large argument from their asymptotic expansion: the same
// field to 1e-9 of each ring's part, several times faster.
RingFarField ringsFarField(std::span<const CurrentRing> rings, double k,
                           double theta);

// Gain (ratio, against one watt) of a far field at phi: total, and its co-
// and cross-polar parts in Ludwig's third definition (x reference).
struct PolarisedGain {
  double total;
  double co;
  double cross;
};
PolarisedGain gainOf(const RingFarField& field, double phi);

// Whether theta (deg, 0 .. 180) at phi (rad) lies in the region of
// main-reflector spillover, as sphereCut marks it (at phi = 45 deg the
// power is its mean over azimuth).
bool inMainSpillover(const WholeSphere& sphere, const FieldParts& parts,
                     double thetaDeg, double phi);

// The power the total field carries over the whole sphere (watts, of one),
// by Gauss-Legendre panels in theta fine enough for the main beam.
double radiatedPower(const WholeSphere& sphere, int threads = 1,
                     const PoPoll& poll = {});

// A cut in the plane at `phiDeg` from the E-plane: thetaDeg runs over both
// halves, negative angles lying at phi + 180 deg. Gains in dBi. `spillover`
// marks the region of main-reflector spillover: the directions from 90 deg
// to the inner edge's (where the subreflector's rays head down past the
// main reflector) in which the subreflector's field dominates the total,
// stronger than all the other parts together and not cancelled by them to
// less than half its amplitude (which is the main reflector's shadow).
struct SphereCut {
  double phiDeg;
  std::vector<double> thetaDeg;
  std::vector<double> coDbi;
  std::vector<double> crossDbi;
  std::vector<double> totalDbi;  // co- and cross-polar together
  std::vector<bool> spillover;
};
SphereCut sphereCut(const WholeSphere& sphere, double phiDeg,
                    std::span<const double> thetaDeg, int threads = 1,
                    const PoPoll& poll = {});
// Cuts in several planes over the same angles, the field computed once.
std::vector<SphereCut> sphereCuts(const WholeSphere& sphere,
                                  std::span<const double> phiDeg,
                                  std::span<const double> thetaDeg,
                                  int threads = 1, const PoPoll& poll = {});

// The co- and cross-polar field (Ludwig 3) of a far field at phi, scaled
// so that |co|^2 + |cross|^2 is the gain; phases refer to the origin (the
// main reflector's vertex), time factor e^{+j w t}.
struct PolarisedField {
  Complex co;
  Complex cross;
};
PolarisedField polarisedField(const RingFarField& field, double phi);
// Those fields along a cut as sphereCut takes its angles.
std::vector<PolarisedField> polarisedCut(const WholeSphere& sphere,
                                         double phiDeg,
                                         std::span<const double> thetaDeg,
                                         int threads = 1,
                                         const PoPoll& poll = {});

// The gains (dBi) toward each (theta, phi) pair, degrees.
struct GainsDbi {
  std::vector<double> co, cross, total;
};
GainsDbi gainsTowards(const WholeSphere& sphere,
                      std::span<const double> thetaDeg,
                      std::span<const double> phiDeg, int threads = 1,
                      const PoPoll& poll = {});

// Angles 0 .. 180 deg in steps of at most lambda / (4 D) radians up to
// 48 deg, so that no sidelobe peak is missed, and of at most 0.25 deg
// beyond; with `bothHalves` mirrored to -180 .. 180.
std::vector<double> cutAngles(const WholeSphere& sphere, bool bothHalves);

}  // namespace ringfocus
