// How precisely a design must be built: the gain loss and beam squint of
// each kind of displacement at a few sizes, and the size that costs 0.1 dB.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "design/perturbed/aperture_field.h"

namespace ringfocus {

// Feed and subreflector moves across the axis (along x) and along it, and
// the subreflector turned about y through its vertex.
enum class ToleranceKind {
  kFeedLateral,
  kFeedAxial,
  kSubreflectorLateral,
  kSubreflectorAxial,
  kSubreflectorTilt,
};
inline constexpr std::array<ToleranceKind, 5> kToleranceKinds = {
    ToleranceKind::kFeedLateral, ToleranceKind::kFeedAxial,
    ToleranceKind::kSubreflectorLateral, ToleranceKind::kSubreflectorAxial,
    ToleranceKind::kSubreflectorTilt};

// The sizes of the table, in wavelengths; a tilt's size is the angle that
// moves the subreflector's rim by that many wavelengths.
inline constexpr std::array<double, 4> kToleranceSteps = {0.1, 0.25, 0.5, 1.0};

// "feed lateral" and so on.
const char* toleranceKindName(ToleranceKind kind);

// The perturbation of one kind and size: a length in the design's unit, or
// a tilt in degrees.
Perturbation perturbationOf(ToleranceKind kind, double size);

struct ToleranceEntry {
  double size;       // design unit, degrees for a tilt
  double lossDb;     // peak gain minus the unperturbed gain (0 or less)
  double squintDeg;  // the peak's angle from the axis
  double squintBeamwidths;
};

struct ToleranceLine {
  ToleranceKind kind;
  std::vector<ToleranceEntry> entries;  // one per kToleranceSteps
  // The size that costs 0.1 dB, nothing when even 100 wavelengths do not.
  std::optional<double> tolerance;
};

struct ToleranceTable {
  double gainDb;        // the unperturbed antenna's boresight gain
  double beamwidthDeg;  // its half-power beamwidth in the phi = 0 cut
  std::vector<ToleranceLine> lines;  // in kToleranceKinds order
};

ToleranceTable toleranceTable(const Antenna& antenna,
                              const ApertureSampling& sampling,
                              int workers = 1);

}  // namespace ringfocus
