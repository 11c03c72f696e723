// One design of a study: the geometry and its check, the aperture mapping
// and the feed's losses computed as the dialog computes them, then the
// losses that choose between designs from the exact geometry in double
// precision (smooth in the design's numbers, so that the best of the grid
// and its refinement are the optimum of the physics rather than of the
// dialog's aperture sampling), plus the surface-accuracy (Ruze) loss and
// what follows.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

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

// A design at one frequency of a band: its accurate losses there, the
// surface's loss at that wavelength, and what follows.
struct BandResult {
  float frequencyGHz = 0;
  float spilloverDb = 0, taperDb = 0, phaseDb = 0, ruzeDb = 0, totalDb = 0;
  float efficiencyPercent = 0, gainDbi = 0;
  float edgeTaperDb = 0;  // the feed's level at the rim there
};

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
  // The aperture's phase error of a feed known by its field (0 for an
  // amplitude pattern).
  float phaseDb = 0;
  // Over a band, the design at each frequency; totalDb and
  // efficiencyPercent are then the band rule's (the worst or the mean in
  // linear power of the efficiencies), the other numbers the centre
  // frequency's.
  std::vector<BandResult> band;
  // The same losses as the dialog computes and prints them.
  float dialogSpilloverDb = 0, dialogTaperDb = 0;
  float efficiencyPercent = 0, gainDbi = 0, edgeTaperDb = 0;
  FeedLosses feed;
};

// A feed known by its field, on one design: what it is at each of its
// frequencies, its phase-error loss at the study's frequency, and whether
// the subreflector lies in the horn's near field.
struct FeedFieldReport {
  PlacedFeed placed;
  double phaseLossDb = 0;  // at the study's frequency
  // From the feed's aperture plane (its phase centre's distance in front
  // of the feed point) to the subreflector's vertex, and the far field's
  // start 2 d^2 / lambda; nothing without an aperture diameter.
  double apertureToSubreflector = 0;
  std::optional<double> farFieldDistance;
  bool nearField() const {
    return farFieldDistance && apertureToSubreflector < *farFieldDistance;
  }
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
  // frequency (or at `frequencyGHz`, one of the band's), with its surface
  // and the horn's radius.
  Antenna antenna(const ExactDesign& exact, float rimHalfAngle) const;
  Antenna antenna(const ExactDesign& exact, float rimHalfAngle,
                  double frequencyGHz) const;
  // A horn's, a beam's or measured cuts' field placed on a design whose rim
  // the feed sees at `rimHalfAngle`; nothing for an amplitude pattern.
  std::optional<PlacedFeed> placedFeed(double rimHalfAngle) const;
  std::optional<FeedFieldReport> feedReport(const ExactDesign& exact) const;
  // How far the feed's aperture plane stands in front of the feed point
  // (a horn's phase centre lies behind its aperture): where the rays'
  // clearance of the feed is judged. 0 for an amplitude pattern.
  double apertureAhead(double rimHalfAngle) const;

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
  void judgeBand(DesignResult& r, float mainDiameter,
                 const std::optional<ExactDesign>& exact,
                 const std::optional<PlacedFeed>& placed) const;
  const StudyFile& study_;
  double wavelength_;
  float ruzeDb_;
  // The feed placed at each rim half-angle asked so far: the designs of a
  // grid share a few half-angles, and placing a horn's field costs more
  // than judging a design by it. Shared between the workers.
  struct PlacedFeeds {
    std::mutex lock;
    std::map<double, std::optional<PlacedFeed>> byRim;
  };
  std::shared_ptr<PlacedFeeds> placed_ = std::make_shared<PlacedFeeds>();
};

// The warning of a design (without its leading space), or nullptr.
const char* designWarningLine(const DesignResult& r);

// Whether `a` is the better design: a design without a warning beats one
// with, and of two without the larger efficiency (the larger total) wins. A
// total that is not a number counts as a warning. Never true for equals.
bool usableDesign(const DesignResult& r);
bool betterDesign(const DesignResult& a, const DesignResult& b);

}  // namespace ringfocus::study
