#include "study/study_definition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cad/step/cad_files.h"
#include "design/pattern/pattern_rows.h"
#include "design/physical_optics/physical_optics.h"
#include "design/table_range.h"
#include "design/units.h"
#include "study/number_text.h"

namespace ringfocus::study {
namespace {

const char* positive(float v) { return v > 0 ? nullptr : "must be positive"; }

// A quarter wavelength in the study's unit, as the message gives it.
std::string quarterWavelength(float wavelength, const std::string& units) {
  char text[64];
  std::snprintf(text, sizeof text, " (%.4g %s)", 0.25 * wavelength,
                units.c_str());
  return text;
}

// Whether two consecutive values of a range round to the same float.
bool repeatsAValue(const StudyAxis& axis) {
  for (std::int64_t k = 1; k < axis.rows; ++k) {
    if (axis.at(k) == axis.at(k - 1)) return true;
  }
  return false;
}

// The float spacing at the range's largest magnitude, raised until the
// range it gives has no repeated value.
float smallestDistinctStep(StudyAxis axis) {
  const float largest = std::max(std::fabs(axis.from), std::fabs(axis.to));
  float step = std::nextafter(largest, HUGE_VALF) - largest;
  for (int tries = 0; tries < 64; ++tries) {
    axis.step = step;
    axis.rows = tableRows(axis.from, axis.to, step, kTableRowOffset);
    if (!repeatsAValue(axis)) break;
    step = std::nextafter(step, HUGE_VALF);
  }
  return step;
}

std::optional<StudyFault> axisFault(const StudyAxis& axis,
                                    const std::string& key) {
  if (!axis.ranged()) {
    if (const char* why = positive(axis.from))
      return StudyFault{key, key + " " + why};
    return std::nullopt;
  }
  if (!(axis.step > 0)) return StudyFault{key, key + ".step must be positive"};
  if (axis.rows == 0) return StudyFault{key, key + " is an empty range"};
  if (axis.rows > kMaxStudyDesigns)
    return StudyFault{key, key + " has more than 1000000 values"};
  for (std::int64_t k = 0; k < axis.rows; ++k) {
    if (const char* why = positive(axis.at(k))) {
      return StudyFault{key, key + " " + why + " (the range reaches " +
                                 std::to_string(axis.at(k)) + ")"};
    }
  }
  if (repeatsAValue(axis)) {
    return StudyFault{key, key + ".step " + numberText(axis.step) +
                               " is below the float resolution of its "
                               "values: the smallest step that gives "
                               "distinct values is " +
                               numberText(smallestDistinctStep(axis))};
  }
  return std::nullopt;
}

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
  return ranged() ? rowAbscissa(row + 1, from, step) : from;
}

StudyAxis StudyAxis::number(float value, long line) {
  StudyAxis axis;
  axis.from = axis.to = value;
  axis.line = line;
  return axis;
}

StudyAxis StudyAxis::range(float from, float to, float step, long line) {
  StudyAxis axis;
  axis.from = from;
  axis.to = to;
  axis.step = step;
  axis.line = line;
  axis.givenAsRange = true;
  axis.rows = step > 0 ? tableRows(from, to, step, kTableRowOffset) : 0;
  return axis;
}

std::int64_t StudyDefinition::designCount() const {
  return axes[0].rows * axes[1].rows * axes[2].rows;
}

const char* axisKey(AxisKind kind, bool fdIsAngle) {
  switch (kind) {
    case AxisKind::kFocalLength:
      return "focal_length";
    case AxisKind::kSubDiameter:
      return "subreflector_diameter";
    case AxisKind::kFeedAngle:
      return fdIsAngle ? "subtended_angle" : "effective_f_over_d";
  }
  return "";
}

std::optional<StudyFault> checkStudy(const StudyDefinition& s) {
  if (unitCodeNamed(s.units) != s.unitCode || s.unitCode == 0)
    return StudyFault{"units", std::string("units ") + unitFault()};
  if (const char* why = positive(s.diameter))
    return StudyFault{"diameter", std::string("diameter ") + why};
  if (const char* why = frequencyFault(s.frequencyGHz))
    return StudyFault{"frequency_ghz", std::string("frequency_ghz ") + why};
  if (!(s.surfaceRms >= 0))
    return StudyFault{"surface_rms", "surface_rms must not be negative"};
  const float wavelength =
      wavelengthOf(s.frequencyGHz, lengthUnit(s.unitCode)->metres);
  if (const char* why = surfaceRmsFault(s.surfaceRms, wavelength)) {
    return StudyFault{"surface_rms",
                      std::string("surface_rms ") + why +
                          quarterWavelength(wavelength, s.units)};
  }
  for (int k = 0; k < kAxisKinds; ++k) {
    const std::string key = axisKey(static_cast<AxisKind>(k), s.fdIsAngle);
    if (auto fault = axisFault(s.axes[k], key)) return fault;
  }
  int ranged = 0;
  std::string lastRanged;
  for (int k = 0; k < kAxisKinds; ++k) {
    if (!s.axes[k].ranged()) continue;
    lastRanged = axisKey(static_cast<AxisKind>(k), s.fdIsAngle);
    if (++ranged > 2) {
      return StudyFault{lastRanged,
                        "at most two of focal_length, subreflector_diameter "
                        "and the f/D may be ranges"};
    }
  }
  if (s.designCount() > kMaxStudyDesigns)
    return StudyFault{lastRanged, "more than 1000000 designs"};
  if (s.apertureDiameter && !(*s.apertureDiameter > 0)) {
    return StudyFault{"feed.aperture_diameter",
                      "feed.aperture_diameter must be positive"};
  }
  if (auto fault = feedFault(s.feed)) return fault;
  if (s.analysis != "geometrical-optics" && s.analysis != "physical-optics" &&
      s.analysis != "physical-optics-near-best") {
    return StudyFault{"analysis",
                      "analysis must be \"geometrical-optics\", "
                      "\"physical-optics-near-best\" or \"physical-optics\""};
  }
  const StudyAxis& ds = s.axes[1];
  if (s.analysis != "geometrical-optics" &&
      !withinPhysicalOpticsReach(wavelength, s.diameter,
                                 std::max(ds.from, ds.to))) {
    return StudyFault{"analysis",
                      "physical optics takes at most 3000 wavelengths across "
                      "the main reflector and 450 across the subreflector"};
  }
  // The bounds are the CAD floor's, with room for a typed D/100 in floats.
  if (const double t = s.outputs.cadTolerance;
      t != 0 && !(t >= 1e-6 * s.diameter * (1 - kCadBoundSlack) &&
                  t <= 0.01 * s.diameter * (1 + kCadBoundSlack))) {
    return StudyFault{"outputs.cad_tolerance",
                      "outputs.cad_tolerance must be from D/1,000,000 to "
                      "D/100"};
  }
  if (s.struts) {
    if (s.struts->count < 1 || s.struts->count > kMaxStruts) {
      return StudyFault{"struts.count",
                        "struts.count must be a whole number 1 to 64"};
    }
    if (const char* why = positive(s.struts->width))
      return StudyFault{"struts.width", std::string("struts.width ") + why};
    if (const char* why = positive(s.struts->footRadius)) {
      return StudyFault{"struts.foot_radius",
                        std::string("struts.foot_radius ") + why};
    }
  }
  return std::nullopt;
}

}  // namespace ringfocus::study
