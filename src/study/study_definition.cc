/*
 * Builds a study's axes, gives the value at each of their rows, and checks a whole study,
 * returning the first fault with its key and message. The factories number, list and range fix an
 * axis's row count; at() then supplies the values that the checks, the extremes and the frequency
 * band read. checkStudy works from the unit down to the struts, and later tests lean on earlier
 * ones, as the wavelength does on a known unit and highest() on axes that have rows. A frequency
 * band given as a range goes through bandRangeFault before bandOfRange expands it.
 */
#include "study/study_definition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cad/step/cad_files.h"
#include "design/pattern/pattern_rows.h"
#include "design/physical_optics/physical_optics.h"
#include "design/table_range.h"
#include "design/units.h"
#include "study/number_text.h"

namespace ringfocus::study {
namespace {

// Returns nullptr for a good value, else the words that follow the key. A NaN compares false and
// is refused along with zero and negatives.
const char* positive(float v) { return v > 0 ? nullptr : "must be positive"; }

// A quarter wavelength in the study's unit, as the message gives it.
std::string quarterWavelength(float wavelength, const std::string& units) {
  // A wavelength of 0.025 m gives " (0.00625 m)"; the leading space lets it be appended straight
  // to the message. snprintf cuts a long unit name to the buffer instead of overrunning it.
  char text[64];
  std::snprintf(text, sizeof text, " (%.4g %s)", 0.25 * wavelength,
                units.c_str());
  return text;
}

// Whether two consecutive values of a range round to the same float.
bool repeatsAValue(const StudyAxis& axis) {
  // Comparing neighbours is enough: with a positive step the rows never fall, so equal values
  // stand side by side. One row or none has no repeat.
  for (std::int64_t k = 1; k < axis.rows; ++k) {
    if (axis.at(k) == axis.at(k - 1)) return true;
  }
  return false;
}

// The float spacing at the range's largest magnitude, raised until the
// range it gives has no repeated value.
float smallestDistinctStep(StudyAxis axis) {
  // Floats are coarsest at the largest magnitude, so the spacing there is the place to start. For
  // a range up to 16 it is 2^-19, about 0.0000019.
  const float largest = std::max(std::fabs(axis.from), std::fabs(axis.to));
  float step = std::nextafter(largest, HUGE_VALF) - largest;
  // Each try raises the step by one float. The bound ends the search after 64 tries, and the step
  // reached by then is returned.
  for (int tries = 0; tries < 64; ++tries) {
    axis.step = step;
    // The count depends on the step, so it is taken again for each try. The axis was passed by
    // value, so the caller's is unchanged.
    axis.rows = tableRows(axis.from, axis.to, step, kTableRowOffset);
    if (!repeatsAValue(axis)) break;
    step = std::nextafter(step, HUGE_VALF);
  }
  return step;
}

// A list's values: some, at most kMaxStudyDesigns, each above the last.
std::optional<StudyFault> listFault(const StudyAxis& axis,
                                    const std::string& key) {
  if (axis.values.empty()) return StudyFault{key, key + " is an empty list"};
  if (axis.rows > kMaxStudyDesigns)
    return StudyFault{key, key + " has " + beyondStudyDesigns() + " values"};
  for (std::size_t k = 1; k < axis.values.size(); ++k) {
    // Written as a negated "above" so that equal values and NaN fail too: the list 2, 3, 3 is
    // refused at k = 2.
    if (!(axis.values[k] > axis.values[k - 1])) {
      return StudyFault{key, key +
                                 " must list its values in rising order, "
                                 "each once (" +
                                 numberText(axis.values[k]) + " follows " +
                                 numberText(axis.values[k - 1]) + ")"};
    }
  }
  return std::nullopt;
}

std::optional<StudyFault> axisFault(const StudyAxis& axis,
                                    const std::string& key) {
  // A plain number has the same value at every row, so testing `from` covers it.
  if (!axis.ranged()) {
    if (const char* why = positive(axis.from))
      return StudyFault{key, key + " " + why};
    return std::nullopt;
  }
  if (axis.listed()) {
    if (auto fault = listFault(axis, key)) return fault;
  } else {
    // range() gives no rows when the step is not positive, so this must come before the test for
    // an empty range or the message would blame the wrong thing.
    if (!(axis.step > 0))
      return StudyFault{key, key + ".step must be positive"};
    if (axis.rows == 0) return StudyFault{key, key + " is an empty range"};
    // Capping the count here also bounds the two walks over the rows below.
    if (axis.rows > kMaxStudyDesigns)
      return StudyFault{key, key + " has " + beyondStudyDesigns() + " values"};
  }
  // Reads the rows themselves, not just `from` and `to`, so the message can name the first value
  // that fails.
  for (std::int64_t k = 0; k < axis.rows; ++k) {
    if (const char* why = positive(axis.at(k))) {
      return StudyFault{key, key + " " + why + " (the range reaches " +
                                 std::to_string(axis.at(k)) + ")"};
    }
  }
  // Lists are left out: listFault has already demanded a strict rise, and this message speaks of a
  // step they do not have.
  if (!axis.listed() && repeatsAValue(axis)) {
    return StudyFault{key, key + ".step " + numberText(axis.step) +
                               " is below the float resolution of its "
                               "values: the smallest step that gives "
                               "distinct values is " +
                               numberText(smallestDistinctStep(axis))};
  }
  return std::nullopt;
}

// Exactly one of the lambdas runs, by the form the feed holds. Their return types are spelled out
// because std::nullopt alone would not give them the common type. The edge-taper and tabulated
// forms have nothing tested here.
std::optional<StudyFault> feedFault(const FeedPattern& feed) {
  return feed.visit(FeedForms{
      [](const CosHalfAngleFeed& f) -> std::optional<StudyFault> {
        if (const char* why = beamwidthFault(f.beamwidth))
          return StudyFault{"feed.beamwidth",
                            std::string("feed.beamwidth ") + why};
        return std::nullopt;
      },
      [](const EdgeTaperFeed&) -> std::optional<StudyFault> {
        return std::nullopt;
      },
      [](const CosThetaFeed& f) -> std::optional<StudyFault> {
        // Zero is allowed, and is what StudyDefinition's default feed uses; NaN is refused.
        if (!(f.q >= 0))
          return StudyFault{"feed.cos_q", "feed.cos_q must not be negative"};
        return std::nullopt;
      },
      [](const TabulatedFeed&) -> std::optional<StudyFault> {
        return std::nullopt;
      }});
}

}  // namespace

float StudyAxis::at(std::int64_t row) const {
  // The row is not checked against the list's length: callers stay within 0 to rows - 1.
  if (listed()) return values[static_cast<std::size_t>(row)];
  // The dialog's count of rows, but each at the decimal value from + row
  // step rather than at the float sum, which drifts with the row.
  return ranged() ? decimalRowValue(from, step, row) : from;
}

double StudyAxis::between(double t) const {
  if (!listed()) {
    // Through the same decimal values as the rows.
    return shortestDouble(from) + t * shortestDouble(step);
  }
  // Needs a list with at least one value. The segment's index is held to the last pair, so t at
  // the final row still interpolates within that pair, and a t outside the list continues the end
  // segment's line.
  const double last = static_cast<double>(values.size() - 1);
  const double k = std::clamp(std::floor(t), 0.0, std::max(last - 1, 0.0));
  const std::size_t i = static_cast<std::size_t>(k);
  // A list of one value has no neighbour to interpolate to and gives that value for whatever t.
  if (i + 1 >= values.size()) return values[i];
  const double a = values[i], b = values[i + 1];
  // For the list 2, 3, 5 at t = 1.5, k is 1, a is 3 and b is 5, which gives 3 + 0.5 x 2 = 4. At t
  // = 2, k is still 1 and the result is 5.
  return a + (t - k) * (b - a);
}

// A list's front is its smallest only because listFault demands rising values. A range asks for
// its last row, since a step that does not divide the range never lands on `to`. The axis must
// have at least one row.
float StudyAxis::lowest() const {
  return listed() ? values.front() : std::min(from, at(rows - 1));
}

float StudyAxis::highest() const {
  return listed() ? values.back() : std::max(from, at(rows - 1));
}

double StudyAxis::spacing() const {
  // Zero for a plain number, whose step was never set.
  if (!listed()) return step;
  // The list 2, 3, 5 gives (5 - 2) / 2 = 1.5. The ends are widened to double before subtracting so
  // that the difference is not rounded to a float.
  return values.size() > 1 ? (static_cast<double>(values.back()) -
                              static_cast<double>(values.front())) /
                                 static_cast<double>(values.size() - 1)
                           : 0.0;
}

// Step 0 and both flags left false make ranged() false, and the default single row stands.
StudyAxis StudyAxis::number(float value, long line) {
  StudyAxis axis;
  axis.from = axis.to = value;
  axis.line = line;
  return axis;
}

// An empty list still counts as listed and ranged, with no rows, so listFault can refuse it by
// name rather than have it taken for the number 0.
StudyAxis StudyAxis::list(std::vector<float> values, long line) {
  StudyAxis axis;
  axis.rows = static_cast<std::int64_t>(values.size());
  if (!values.empty()) {
    axis.from = values.front();
    axis.to = values.back();
  }
  // Moved only after the size, front and back are read, since the move leaves `values`
  // unspecified.
  axis.values = std::move(values);
  axis.line = line;
  axis.givenAsRange = true;
  axis.givenAsList = true;
  return axis;
}

StudyAxis StudyAxis::range(float from, float to, float step, long line) {
  StudyAxis axis;
  axis.from = from;
  axis.to = to;
  axis.step = step;
  axis.line = line;
  // Set even for step 0, which ranged() would otherwise take for a plain number; axisFault then
  // reports the step.
  axis.givenAsRange = true;
  // A step that is zero, negative or NaN gives no rows, and tableRows is not called with it.
  axis.rows = step > 0 ? tableRows(from, to, step, kTableRowOffset) : 0;
  return axis;
}

// Follows axisFault's order for a range but with the band's own cap, and does not test the values'
// sign: checkStudy puts each band frequency through frequencyFault.
std::optional<StudyFault> bandRangeFault(const StudyAxis& range) {
  const std::string key = "frequencies_ghz";
  if (!(range.step > 0)) return StudyFault{key, key + ".step must be positive"};
  if (range.rows == 0) return StudyFault{key, key + " is an empty range"};
  // Before repeatsAValue, so that its walk over the rows is bounded.
  if (range.rows > static_cast<std::int64_t>(kMaxBandFrequencies))
    return StudyFault{key, key + " has " + beyondBandFrequencies()};
  if (repeatsAValue(range)) {
    return StudyFault{key, key + ".step " + numberText(range.step) +
                               " is below the float resolution of its "
                               "values: the smallest step that gives "
                               "distinct values is " +
                               numberText(smallestDistinctStep(range))};
  }
  return std::nullopt;
}

// Call it once bandRangeFault has found nothing, so that the count reserved here is within
// kMaxBandFrequencies.
std::vector<float> bandOfRange(const StudyAxis& range) {
  std::vector<float> band;
  band.reserve(static_cast<std::size_t>(range.rows));
  for (std::int64_t k = 0; k < range.rows; ++k) band.push_back(range.at(k));
  return band;
}

// The listed frequency nearest the band's centre (the lower of two as
// near).
float bandCentre(const std::vector<float>& band) {
  // The band must not be empty, as both iterators are dereferenced. Its order does not matter.
  const auto [low, high] = std::minmax_element(band.begin(), band.end());
  const double centre = 0.5 * (static_cast<double>(*low) + *high);
  float best = band.front();
  // For 10, 11, 12, 13 the centre is 11.5. 11 replaces 10; 12 is just as near but not lower, so 11
  // stays.
  for (float f : band)
    if (std::fabs(f - centre) < std::fabs(best - centre) ||
        (std::fabs(f - centre) == std::fabs(best - centre) && f < best))
      best = f;
  return best;
}

// checkStudy calls this after capping each axis and allowing at most two ranges, so at most two
// capped counts are multiplied. Five focal lengths by four subreflector diameters and one f/D make
// 20 designs.
std::int64_t StudyDefinition::designCount() const {
  return axes[0].rows * axes[1].rows * axes[2].rows;
}

// The third axis has two possible keys, so fdIsAngle must match the key the study used or the
// fault would land on the wrong one.
const char* axisKey(AxisKind kind, bool fdIsAngle) {
  switch (kind) {
    case AxisKind::kFocalLength:
      return "focal_length";
    case AxisKind::kSubDiameter:
      return "subreflector_diameter";
    case AxisKind::kFeedAngle:
      return fdIsAngle ? "subtended_angle" : "effective_f_over_d";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

namespace {

// `fieldFeed` must be set. Only the fields of the feed's own kind are tested; those of the other
// kinds are ignored.
std::optional<StudyFault> fieldFeedFault(const StudyDefinition& s) {
  const FieldFeedSpec& f = *s.fieldFeed;
  switch (f.kind) {
    case FieldFeedSpec::Kind::kHorn:
      // Must come first: the slant length test below dereferences the aperture diameter.
      if (!s.apertureDiameter)
        return StudyFault{"feed.horn",
                          "feed.horn needs feed.aperture_diameter, the "
                          "diameter of the horn's aperture"};
      // Equal has_value() results mean both were given or neither, and either is refused.
      if (f.flareHalfAngleDeg.has_value() == f.slantLength.has_value())
        return StudyFault{"feed.horn",
                          "feed.horn needs exactly one of flare_half_angle "
                          "(degrees) and slant_length"};
      if (f.flareHalfAngleDeg &&
          !(*f.flareHalfAngleDeg >= 0 && *f.flareHalfAngleDeg < 90))
        return StudyFault{"feed.horn",
                          "feed.horn.flare_half_angle must be from 0 to "
                          "below 90 degrees"};
      // The sine of the flare's half-angle is the aperture's radius over the slant length, so a
      // slant equal to the radius would be the 90 degrees the angle's own test excludes. With an
      // aperture of 0.1, 0.05 is refused and 0.06 passes. Infinity would pass the comparison,
      // hence isfinite.
      if (f.slantLength && !(*f.slantLength > 0.5 * *s.apertureDiameter &&
                             std::isfinite(*f.slantLength)))
        return StudyFault{"feed.horn",
                          "feed.horn.slant_length must be longer than the "
                          "aperture's radius (half feed.aperture_diameter)"};
      break;
    case FieldFeedSpec::Kind::kGaussian:
      if (f.waist.has_value() == f.beamwidthDeg.has_value())
        return StudyFault{"feed.gaussian",
                          "feed.gaussian needs exactly one of waist and "
                          "beamwidth (with level)"};
      if (f.waist && !(*f.waist > 0 && std::isfinite(*f.waist)))
        return StudyFault{"feed.gaussian",
                          "feed.gaussian.waist must be positive"};
      if (f.beamwidthDeg) {
        if (!(*f.beamwidthDeg > 0 && *f.beamwidthDeg < 360))
          return StudyFault{"feed.gaussian",
                            "feed.gaussian.beamwidth must be between 0 and "
                            "360 degrees"};
        // The level is tested for presence before it is read. It matters only with a beamwidth:
        // beside a waist it is not looked at.
        if (!f.levelDb || !(*f.levelDb < 0))
          return StudyFault{"feed.gaussian",
                            "feed.gaussian.beamwidth needs its level, a "
                            "negative number of dB (level = -10)"};
      }
      // Either sign is allowed, as the waist may lie on either side of the feed point.
      if (!std::isfinite(f.waistPosition))
        return StudyFault{"feed.gaussian",
                          "feed.gaussian.waist_position must be a number"};
      break;
    case FieldFeedSpec::Kind::kCutFiles:
      for (const auto& [ghz, path] : f.cutFiles) {
        // 0 stands for the single file at the study's frequency, which checkStudy has already
        // tested on its own key.
        if (ghz != 0) {
          if (const char* why = frequencyFault(static_cast<float>(ghz)))
            return StudyFault{
                "feed.cut_files",
                "feed.cut_files: the frequency of " + path + " " + why};
        }
      }
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<StudyFault> checkStudy(const StudyDefinition& s) {
  // The unit goes first because *s.unit() is dereferenced below for the wavelength, and would be
  // null for an unknown name.
  if (!s.unit())
    return StudyFault{"units", std::string("units ") + unitFault()};
  if (const char* why = positive(s.diameter))
    return StudyFault{"diameter", std::string("diameter ") + why};
  // A band's own words before its centre's.
  if (s.bandGHz.size() > kMaxBandFrequencies)
    return StudyFault{"frequencies_ghz", std::string("frequencies_ghz has ") +
                                             beyondBandFrequencies()};
  for (float ghz : s.bandGHz) {
    if (const char* why = frequencyFault(ghz))
      return StudyFault{"frequencies_ghz",
                        std::string("frequencies_ghz: each ") + why};
  }
  for (std::size_t i = 1; i < s.bandGHz.size(); ++i) {
    // Equal neighbours fail as well, so no frequency is judged twice.
    if (!(s.bandGHz[i] > s.bandGHz[i - 1]))
      return StudyFault{"frequencies_ghz",
                        "frequencies_ghz must rise, each once"};
  }
  if (const char* why = frequencyFault(s.frequencyGHz))
    return StudyFault{"frequency_ghz", std::string("frequency_ghz ") + why};
  if (!(s.surfaceRms >= 0))
    return StudyFault{"surface_rms", "surface_rms must not be negative"};
  // Taken at frequencyGHz alone, in the study's unit, so it can be compared directly with the
  // lengths below. With a band, that is the listed frequency nearest its centre.
  const float wavelength =
      static_cast<float>(wavelengthIn(s.frequencyGHz, *s.unit()));
  if (const char* why = surfaceRmsFault(s.surfaceRms, wavelength)) {
    return StudyFault{"surface_rms",
                      std::string("surface_rms ") + why +
                          quarterWavelength(wavelength, s.units)};
  }
  for (int k = 0; k < kAxisKinds; ++k) {
    // The same key serves for the message and for placing the fault, and follows the f/D or angle
    // form the study uses.
    const std::string key = axisKey(static_cast<AxisKind>(k), s.fdIsAngle);
    if (auto fault = axisFault(s.axes[k], key)) return fault;
  }
  int ranged = 0;
  std::string lastRanged;
  for (int k = 0; k < kAxisKinds; ++k) {
    if (!s.axes[k].ranged()) continue;
    // Keeps the latest ranged key, which takes the blame if a third range appears or if the
    // designs are too many. A study without ranges has one design.
    lastRanged = axisKey(static_cast<AxisKind>(k), s.fdIsAngle);
    if (++ranged > 2) {
      return StudyFault{lastRanged,
                        "at most two of focal_length, subreflector_diameter "
                        "and the f/D may be ranges"};
    }
  }
  if (s.designCount() > kMaxStudyDesigns)
    return StudyFault{lastRanged,
                      std::string(beyondStudyDesigns()) + " designs"};
  // Over a band each design is judged, held and written once a frequency:
  // the rows are the designs times the frequencies.
  if (!s.bandGHz.empty() &&
      s.designCount() >
          kMaxStudyDesigns / static_cast<std::int64_t>(s.bandGHz.size())) {
    // The test divides the cap rather than multiplying the counts, so it cannot overflow, and the
    // empty() test keeps the divisor from zero. Were the cap 100 with 3 frequencies, 100 / 3 is
    // 33: 33 designs make 99 rows and pass, 34 make 102 and are refused.
    return StudyFault{"frequencies_ghz",
                      std::string("the designs times frequencies_ghz are ") +
                          beyondStudyDesigns() + " rows"};
  }
  if (s.apertureDiameter && !(*s.apertureDiameter > 0)) {
    return StudyFault{"feed.aperture_diameter",
                      "feed.aperture_diameter must be positive"};
  }
  if (s.referenceFrequencyGHz) {
    if (const char* why = frequencyFault(*s.referenceFrequencyGHz))
      return StudyFault{"reference_frequency_ghz",
                        std::string("reference_frequency_ghz ") + why};
    // Only a feed with phase has a phase centre to take at another frequency, so the key is
    // refused beside the amplitude-only forms.
    if (!s.fieldFeed)
      return StudyFault{"reference_frequency_ghz",
                        "reference_frequency_ghz belongs to a feed.horn, "
                        "feed.gaussian or feed.cut_file(s)"};
  }
  if (s.fieldFeed) {
    // `feed` is not tested beside a field feed, which takes its place.
    if (auto fault = fieldFeedFault(s)) return fault;
  } else if (auto fault = feedFault(s.feed)) {
    return fault;
  }
  // Index 1 is AxisKind::kSubDiameter. The reach tests below take the highest subreflector
  // diameter and focal length once instead of visiting each design.
  const StudyAxis& ds = s.axes[1];
  if (usesPhysicalOptics(s.analysis)) {
    if (const char* why = physicalOpticsReachFault(
            wavelength, s.diameter, ds.highest(), s.axes[0].highest()))
      return StudyFault{"analysis", why};
  }
  if (s.tolerance) {
    if (const auto why = toleranceStepsFault(s.tolerance->steps))
      return StudyFault{"tolerance.steps", "tolerance.steps " + *why};
    // The kinds go back to their names because toleranceKindsFault judges names against the list
    // of known ones.
    std::vector<std::string> names;
    for (ToleranceKind kind : s.tolerance->kinds)
      names.emplace_back(toleranceKindName(kind));
    if (const auto why = toleranceKindsFault(names, kToleranceKindNames))
      return StudyFault{"tolerance.kinds", "tolerance.kinds " + *why};
  }
  // Tested with or without [compliance], so a misspelt hub is refused in every study.
  if (!hubNamed(s.hub))
    return StudyFault{"hub",
                      "hub must be \"conducting\", \"absorbing\" or \"open\""};
  if (s.compliance) {
    const ComplianceSpec& c = *s.compliance;
    // The lookup serves only to learn whether the name is known; the envelope it returns is
    // dropped.
    for (const std::string& name : c.envelopes)
      if (!builtInEnvelope(name, 100.0))
        return StudyFault{"compliance.envelopes",
                          "compliance.envelopes: unknown envelope \"" + name +
                              "\" (fcc-25.209-a1, itu-s465, itu-s580)"};
    if (c.envelopes.empty() && c.envelopePath.empty())
      return StudyFault{"compliance",
                        "compliance needs envelopes or envelope_file"};
    if (c.planeDeg && !(std::abs(*c.planeDeg) <= 360.0))
      return StudyFault{"compliance.plane",
                        "compliance.plane must be -360 to 360 degrees"};
    // Tested whatever the analysis: a study chosen by ray optics can still ask for compliance, and
    // the fault then names that key instead of "analysis".
    if (const char* why = physicalOpticsReachFault(
            wavelength, s.diameter, ds.highest(), s.axes[0].highest()))
      return StudyFault{"compliance", why};
  }
  // 0 asks for the default tolerance and skips the test.
  if (const double t = s.outputs.cadTolerance; t != 0) {
    if (const char* fault = cadToleranceFault(t, s.diameter))
      return StudyFault{"outputs.cad_tolerance",
                        std::string("outputs.cad_tolerance ") + fault};
  }
  if (s.noise) {
    const NoiseSpec& n = *s.noise;
    // An empty list is refused too, since there would be no elevation to report.
    if (n.elevations.empty() || n.elevations.size() > kMostElevations)
      return StudyFault{"noise.elevations", std::string("noise.elevations ") +
                                                elevationCountFault()};
    for (double e : n.elevations)
      if (const char* why = elevationFault(e))
        return StudyFault{"noise.elevations",
                          std::string("noise.elevations ") + why};
    if (n.zenithSkyK)
      if (const auto why =
              zenithSkyFault(*n.zenithSkyK, kCosmicBackgroundK, kAtmosphereK))
        return StudyFault{"noise.zenith_sky_k", "noise.zenith_sky_k " + *why};
    // Pairing each key with its value lets one loop apply the same rule to both and name the right
    // key.
    const std::pair<const char*, double> temperatures[] = {
        {"noise.ground_k", n.groundK}, {"noise.lna_k", n.lnaK}};
    for (const auto& [key, kelvin] : temperatures)
      if (const char* why = noiseTemperatureFault(kelvin))
        return StudyFault{key, std::string(key) + " " + why};
    if (const char* why = feedLossFault(n.feedLossDb))
      return StudyFault{"noise.feed_loss_db",
                        std::string("noise.feed_loss_db ") + why};
    if (n.ePlane != "vertical" && n.ePlane != "horizontal")
      return StudyFault{"noise.e_plane",
                        std::string("noise.e_plane ") + kEPlaneFault};
    if (n.zenithSkyK && !n.skyPath.empty())
      return StudyFault{"noise.sky_file",
                        "noise.sky_file and noise.zenith_sky_k are two skies: "
                        "give one"};
  }
  if (s.choose != "gain" && s.choose != "g-over-t")
    return StudyFault{"choose", "choose must be \"gain\" or \"g-over-t\""};
  // Tested even when the choice is by gain and the elevation goes unused.
  if (const char* why = elevationFault(s.chooseElevationDeg))
    return StudyFault{"choose_elevation",
                      std::string("choose_elevation ") + why};
  // The choice by G/T picks among the physical-optics pass's designs; computeStudy takes that path
  // only when it has a pass.
  if (s.choose == "g-over-t" && s.analysis == AnalysisKind::kGeometricalOptics)
    return StudyFault{"choose",
                      "choose = \"g-over-t\" needs analysis = "
                      "\"physical-optics-near-best\" or \"physical-optics\""};
  // When both ask for it, "noise" is the key blamed.
  if (s.noise || s.choose == "g-over-t")
    if (const char* why = physicalOpticsReachFault(
            wavelength, s.diameter, ds.highest(), s.axes[0].highest()))
      return StudyFault{s.noise ? "noise" : "choose", why};
  if (s.struts) {
    // Against the largest subreflector of the study: its struts stand
    // outside every design's rim.
    if (const std::optional<StrutFault> fault =
            strutsFault(s.struts->count, s.struts->width, s.struts->footRadius,
                        s.diameter, 0.5 * static_cast<double>(ds.highest()))) {
      // The fault carries a bare key, so the table's name is put before it; the message repeats
      // the full key ahead of the predicate.
      const std::string key = std::string("struts.") + fault->key;
      return StudyFault{key, key + " " + fault->predicate};
    }
  }
  return std::nullopt;
}

}  // namespace ringfocus::study
