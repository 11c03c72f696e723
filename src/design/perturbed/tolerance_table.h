// How precisely a design must be built: the gain loss and beam squint of
// each kind of displacement at a few sizes, and the size that costs 0.1 dB.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "design/perturbed/aperture_field.h"

namespace ringfocus {

// Feed and subreflector moves across the axis (along x) and along it, the
// feed turned about y through its phase centre and the subreflector about
// y through its vertex.
enum class ToleranceKind {
  kFeedLateral,
  kFeedAxial,
  kFeedTilt,
  kSubreflectorLateral,
  kSubreflectorAxial,
  kSubreflectorTilt,
};
inline constexpr std::array<ToleranceKind, 6> kToleranceKinds = {
    ToleranceKind::kFeedLateral,       ToleranceKind::kFeedAxial,
    ToleranceKind::kFeedTilt,          ToleranceKind::kSubreflectorLateral,
    ToleranceKind::kSubreflectorAxial, ToleranceKind::kSubreflectorTilt};

// "feed lateral", "feed tilt" and so on, in kToleranceKinds order; the kind
// of a name, if any.
inline constexpr std::array<const char*, kToleranceKinds.size()>
    kToleranceKindNames = {"feed lateral",       "feed axial",
                           "feed tilt",          "subreflector lateral",
                           "subreflector axial", "subreflector tilt"};
const char* toleranceKindName(ToleranceKind kind);
std::optional<ToleranceKind> toleranceKindNamed(std::string_view name);
bool isTilt(ToleranceKind kind);

// The loss whose size the table finds, dB.
inline constexpr double kToleranceLossDb = 0.1;

// What the table is asked: its sizes in wavelengths, rising (a tilt's is
// the angle that moves the subreflector's rim, Ds/2 from its vertex, by
// that many wavelengths; the feed is turned through the same angle), and
// its rows in order. The defaults are the table's usual ones.
struct ToleranceRequest {
  std::vector<double> steps{0.1, 0.25, 0.5, 1.0};
  std::vector<ToleranceKind> kinds{kToleranceKinds.begin(),
                                   kToleranceKinds.end()};
};

// The perturbation of one kind and size: a length in the design's unit, or
// a tilt in degrees.
Perturbation perturbationOf(ToleranceKind kind, double size);

struct ToleranceEntry {
  double wavelengths;  // the step
  double size;         // design unit, degrees for a tilt
  double lossDb;       // peak gain minus the unperturbed gain (0 or less)
  double squintDeg;    // the peak's angle from the axis
  double squintBeamwidths;
};

// Where the 0.1-dB size lies: found between two steps (to 1e-3 dB of the
// traced loss), below the smallest step (which already loses more) or
// beyond the largest (which loses less); `size` and `wavelengths` are then
// that step's.
enum class ToleranceBound { kFound, kBelow, kBeyond };
struct ToleranceSize {
  ToleranceBound bound;
  double size;         // design unit, degrees for a tilt
  double wavelengths;  // the same in the steps' measure
};

struct ToleranceLine {
  ToleranceKind kind;
  std::vector<ToleranceEntry> entries;  // one per step
  ToleranceSize tolerance;
};

struct ToleranceTable {
  double gainDb;              // the unperturbed antenna's boresight gain
  double beamwidthDeg;        // its half-power beamwidth in the phi = 0 cut
  double wavelength;          // design unit
  std::vector<double> steps;  // wavelengths, as asked
  std::vector<ToleranceLine> lines;  // in the asked order
};

// The table of the antenna; the request's steps must be positive and
// rising and its kinds at least one.
ToleranceTable toleranceTable(const Antenna& antenna,
                              const ApertureSampling& sampling,
                              const ToleranceRequest& request = {},
                              int workers = 1);

}  // namespace ringfocus
