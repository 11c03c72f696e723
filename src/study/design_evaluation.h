// One design of a study: the geometry and its check, the aperture mapping
// and the feed's losses computed as the dialog computes them, then the
// losses that choose between designs from the exact geometry in double
// precision (smooth in the design's numbers, so that the best of the grid
// and its refinement are the optimum of the physics rather than of the
// dialog's aperture sampling), plus the surface-accuracy (Ruze) loss and
// what follows.
#pragma once

#include <array>
#include <optional>

#include "design/antenna/antenna.h"
#include "design/aperture/illumination.h"
#include "design/feed/feed_pattern.h"
#include "design/geometry/design_check.h"
#include "design/geometry/exact_design.h"
#include "design/geometry/feed_clearance.h"
#include "design/geometry/solved_geometry.h"
#include "study/study_file.h"

namespace ringfocus::study {

// The three quantities of a design that a study may vary, indexed by
// AxisKind: F, Ds, and the f/D or the full subtended angle in degrees.
using DesignPoint = std::array<float, kAxisKinds>;

struct DesignResult {
  DesignPoint point{};
  float effectiveFD = 0;
  float subtendedAngleDeg = 0;  // full angle, as the dialog prints it
  DesignFault fault = DesignFault::kNone;
  // Spillover and taper from the exact geometry (the dialog's where the
  // design has no exact solution); the total, efficiency and gain follow
  // from them.
  // Judged only where the design check passed: the full check on the
  // traced rays, and the feed caught in its own rays.
  bool unsound = false;
  FeedHazards hazards;
  float spilloverDb = 0, taperDb = 0, ruzeDb = 0, totalDb = 0;
  // The same losses as the dialog computes and prints them.
  float dialogSpilloverDb = 0, dialogTaperDb = 0;
  float efficiencyPercent = 0, gainDbi = 0, edgeTaperDb = 0;
  FeedLosses feed;
};

class DesignEvaluator {
 public:
  explicit DesignEvaluator(const StudyFile& study);

  // `geometry` is scratch (the solved geometry is left in it, for pictures).
  DesignResult evaluate(const DesignPoint& point,
                        SolvedGeometry& geometry) const;

  // The design at `point` in double precision, or nothing where the
  // path-length condition has no root.
  std::optional<ExactDesign> exactDesign(const DesignPoint& point) const;
  // The antenna the analyses take: `exact` lit by the study's feed,
  // resolved at the design's rim half-angle (radians), at the study's
  // frequency, with its surface and the horn's radius.
  Antenna antenna(const ExactDesign& exact, float rimHalfAngle) const;

  const StudyFile& study() const { return study_; }
  const FeedPattern& feed() const { return study_.feed; }
  // The horn's aperture radius the rays must clear: half the given
  // aperture diameter, else the estimate from the feed's beamwidth and
  // the wavelength (an edge-taper feed's at the design's rim half-angle,
  // radians); nothing for a measured pattern without a diameter.
  std::optional<double> hornRadius(float rimHalfAngle) const;
  bool hornEstimated() const;
  // The free-space wavelength in the study's unit (the double rule).
  double wavelength() const { return wavelength_; }

 private:
  const StudyFile& study_;
  double wavelength_;
  float ruzeDb_;
};

// The warning of a design (without its leading space), or nullptr.
const char* designWarningLine(const DesignResult& r);

// Whether `a` is the better design: a design without a warning beats one
// with, and of two without the larger efficiency (the larger total) wins. A
// total that is not a number counts as a warning. Never true for equals.
bool usableDesign(const DesignResult& r);
bool betterDesign(const DesignResult& a, const DesignResult& b);

}  // namespace ringfocus::study
