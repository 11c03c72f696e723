// A study as a plain value: one design family, filled by the study file's
// reader or directly by the module, and one check of it that gives both the
// same words. Up to two of the focal length, the subreflector diameter and
// the f/D (or subtended angle) run over a range; everything else is one
// number.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "design/analysis_kind.h"
#include "design/antenna/feed_forms.h"
#include "design/feed/feed_pattern.h"
#include "design/input_rules.h"
#include "design/noise/sky.h"
#include "design/perturbed/tolerance_table.h"
#include "design/radiation/envelopes.h"
#include "design/units.h"

namespace ringfocus::study {

// A value given as a number, as { from, to, step }, or as a list of its
// values; a number is a range of one row with step 0.
struct StudyAxis {
  float from = 0, to = 0, step = 0;  // of a list: its first and last, 0
  std::vector<float> values;         // of a list, as given
  std::int64_t rows = 1;  // the dialog's row count for a table of this range
  long line = 0;          // where the key stands in the study file, 0 if none
  bool givenAsRange = false;  // { from, to, step } or a list, whatever its step
  bool givenAsList = false;   // a list, even an empty one
  bool ranged() const { return step != 0 || givenAsRange; }
  bool listed() const { return givenAsList; }
  // Row `row` (from 0): a range's is the float nearest the decimal from +
  // row step, its from and step taken as their shortest decimals, so the
  // same decimal gives the same float in every range that reaches it.
  float at(std::int64_t row) const;
  // At a fractional row: from + t step on a range, along the straight line
  // between its neighbours on a list, for the refinement.
  double between(double t) const;
  // The smallest and largest value.
  float lowest() const;
  float highest() const;
  // The spacing of the rows: a range's step, a list's mean spacing (0 for
  // a number or a list of one).
  double spacing() const;

  static StudyAxis number(float value, long line = 0);
  // The range's rows are counted as the dialog counts a table's.
  static StudyAxis range(float from, float to, float step, long line = 0);
  // The values as given; checkStudy refuses a list that is empty, not
  // ascending or with a value twice.
  static StudyAxis list(std::vector<float> values, long line = 0);
};

// The three quantities a study may range over, in this order.
enum class AxisKind { kFocalLength, kSubDiameter, kFeedAngle };
inline constexpr int kAxisKinds = 3;

// Radial struts in the aperture from the subreflector's rim to a foot
// radius, the first at phi = 0 ([struts]).
struct StrutSpec {
  std::int32_t count = 0;  // 0 (none) to kMaxStruts
  float width = 0;         // in units
  float footRadius = 0;    // in units
};

// What the answers file asks the dialog for besides the report: the
// subreflector's machining table, and both reflectors in Ticra's and in
// CHAMP's format.
struct OutputsSpec {
  bool machining = false;
  bool ticra = false;
  bool champ = false;
  bool cad = false;  // the chosen design's CAD files
  // The chordal tolerance of its STL files and DXF profiles, in the
  // study's unit; 0 for D/10,000.
  double cadTolerance = 0;
};

// A feed whose far field the study computes, or reads from cut files, with
// amplitude and phase: a corrugated horn of the feed's aperture diameter, a
// Gaussian beam, or measured cuts at one frequency or several.
struct FieldFeedSpec {
  enum class Kind { kHorn, kGaussian, kCutFiles };
  Kind kind = Kind::kHorn;
  // The horn: its flare's half-angle (degrees) or its slant length.
  std::optional<double> flareHalfAngleDeg, slantLength;
  // The beam: its waist radius, or the full beamwidth (degrees) at a level
  // (dB, negative) at the study's frequency; its waist's position along
  // the beam from the feed point.
  std::optional<double> waist, beamwidthDeg, levelDb;
  double waistPosition = 0;
  // The cut files as written, each with its frequency (GHz; 0 for the one
  // file of `cut_file`, which is at the study's frequency).
  std::vector<std::pair<double, std::string>> cutFiles;
};

// How a band chooses: by the worst or by the mean, in linear power, of the
// aperture efficiency over its frequencies.
enum class BandRule { kWorst, kMean };

// [compliance]: the chosen design's radiation over the whole sphere against
// sidelobe envelopes.
struct ComplianceSpec {
  std::vector<std::string> envelopes;  // built-in envelopes' names
  // The cut's plane in degrees from the E-plane; none: the worst of the E-,
  // H- and 45 degree planes.
  std::optional<double> planeDeg;
  std::string envelopePath;       // a user's envelope file, as written
  std::optional<Envelope> table;  // read from it
  // The design to build is the best near the best (the near-best rule of
  // physical optics) that meets every envelope with a verdict.
  bool require = false;
};

// [noise]: the chosen design's antenna temperature, system temperature and
// G/T at each elevation.
struct NoiseSpec {
  std::vector<double> elevations = {5, 10, 20, 30, 45, 60, 90};  // degrees
  // The clear sky's zenith brightness; none: the default, named on the page
  // as assumed.
  std::optional<double> zenithSkyK;
  double groundK = kDefaultGroundK;
  double lnaK = 50.0;
  double feedLossDb = 0;
  std::string ePlane = "vertical";  // or "horizontal"
  std::string skyPath;              // a user's sky file, as written
  std::optional<Sky> sky;           // read from it
};

struct StudyDefinition {
  // The unit `units` names, nullptr for none (which the check refuses).
  const LengthUnit* unit() const { return lengthUnitNamed(units); }

  std::string path;         // of the study file
  std::string units = "m";  // in, ft, mm or m
  float diameter = 0;       // D
  float frequencyGHz = 0;
  float surfaceRms = 0;    // sigma in units; 0 when not given
  bool fdIsAngle = false;  // subtended_angle (degrees) rather than f/D
  // Indexed by AxisKind: F, Ds, and f/D or the full subtended angle.
  std::array<StudyAxis, kAxisKinds> axes;
  // The feed; a feed chosen by its edge taper is resolved on each design.
  FeedPattern feed = FeedPattern::cosTheta(0);
  std::string patternPath;  // as written in the study, for a tabulated feed
  // The horn's aperture diameter in the study's unit, when given; rays
  // from the subreflector must pass the feed outside its radius.
  std::optional<float> apertureDiameter;
  // A horn, a Gaussian beam or cut files in place of `feed`, and its
  // far field once computed or read (`feed` is then its amplitude at the
  // study's frequency). The phase centre at the reference frequency (by
  // default the study's) is where each design puts the feed.
  std::optional<FieldFeedSpec> fieldFeed;
  // frequencies_ghz: every design is judged at each (ascending, two or
  // more), and chosen by `bandRule`; `frequencyGHz` is then the listed
  // frequency nearest the band's centre, where the chosen design's own
  // analyses run. Empty for one frequency.
  std::vector<float> bandGHz;
  BandRule bandRule = BandRule::kWorst;
  std::optional<float> referenceFrequencyGHz;
  std::shared_ptr<const FeedSpectrum> spectrum;
  double referenceGHz() const {
    return referenceFrequencyGHz ? *referenceFrequencyGHz : frequencyGHz;
  }
  // The frequencies each design is judged at: the band's, or the one.
  std::vector<float> frequencies() const {
    return bandGHz.empty() ? std::vector<float>{frequencyGHz} : bandGHz;
  }
  AnalysisKind analysis = AnalysisKind::kGeometricalOptics;
  OutputsSpec outputs;
  // [tolerance]: the refined best's build tolerances, their steps (in
  // wavelengths) and kinds; none without the table.
  std::optional<ToleranceRequest> tolerance;
  std::optional<StrutSpec> struts;           // [struts]
  std::optional<ComplianceSpec> compliance;  // [compliance]
  // What closes the main reflector's hole for the whole sphere:
  // "conducting", "absorbing" or "open".
  std::string hub = "conducting";
  std::optional<NoiseSpec> noise;  // [noise]
  // What chooses the design to build: "gain" (the default) or "g-over-t",
  // G/T at chooseElevationDeg among the near-best designs by physical
  // optics.
  std::string choose = "gain";
  double chooseElevationDeg = 30;

  const StudyAxis& axis(AxisKind kind) const {
    return axes[static_cast<int>(kind)];
  }
  std::int64_t designCount() const;
};

// The listed frequency nearest the band's centre (the lower of two as
// near): where the chosen design's own analyses run.
float bandCentre(const std::vector<float>& band);

// The study's keys as the file and the module's arguments name them.
const char* axisKey(AxisKind kind, bool fdIsAngle);

// The refusals of the feed angle's two keys, given both or neither.
inline constexpr const char* kBothFeedAngles =
    "give effective_f_over_d or subtended_angle, not both";
inline constexpr const char* kNoFeedAngle =
    "missing key effective_f_over_d (or subtended_angle)";

// What is wrong with a study, and the key that shows it ("diameter",
// "focal_length", "feed.beamwidth"...): the file's reader places it on that
// key's line.
struct StudyFault {
  std::string key;
  std::string what;  // the whole message, "diameter must be positive"
};

// The band a range { from, to, step } of frequencies_ghz gives: its rows
// as a grid axis's, each the float nearest the decimal from + k step, so
// 10.7 + 2 x 0.5 is 11.7 as written. The fault, keyed frequencies_ghz,
// when the range is empty, its step not positive, its count beyond
// kMaxBandFrequencies or its step below the values' float resolution.
std::optional<StudyFault> bandRangeFault(const StudyAxis& range);
std::vector<float> bandOfRange(const StudyAxis& range);

// The first fault of `study` in the order of its keys (units, diameter,
// frequency, surface rms, the three axes, the ranges' count, the feed, the
// analysis, the struts), or none.
std::optional<StudyFault> checkStudy(const StudyDefinition& study);

}  // namespace ringfocus::study
