// A study: one design family as its TOML file describes it. Up to two of
// the focal length, the subreflector diameter and the f/D (or subtended
// angle) run over a range; everything else is one number.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "design/feed/feed_pattern.h"
#include "design/input_rules.h"

namespace ringfocus::study {

// A value typed as a number or as { from, to, step }; a number is a range
// of one row with step 0.
struct StudyAxis {
  float from = 0, to = 0, step = 0;
  std::int64_t rows = 1;  // the dialog's row count for a table of this range
  long line = 0;          // where the key stands in the study file
  bool ranged() const { return step != 0; }
  float at(std::int64_t row) const;  // row from 0
};

// The three quantities a study may range over, in this order.
enum class AxisKind { kFocalLength, kSubDiameter, kFeedAngle };
inline constexpr int kAxisKinds = 3;

struct StudyFile {
  std::string path;           // of the study file
  std::string units = "m";    // in, ft, mm or m
  std::int32_t unitCode = 4;  // the dialog's code: 1 in, 2 ft, 3 mm, 4 m
  float diameter = 0;         // D
  float frequencyGHz = 0;
  float surfaceRms = 0;    // sigma in units; 0 when not given
  bool fdIsAngle = false;  // subtended_angle (degrees) rather than f/D
  // Indexed by AxisKind: F, Ds, and f/D or the full subtended angle.
  std::array<StudyAxis, kAxisKinds> axes;
  // The feed; a feed chosen by its edge taper is resolved on each design.
  FeedPattern feed = FeedPattern::cosTheta(0);
  std::string patternPath;  // as written in the study, for a tabulated feed

  const StudyAxis& axis(AxisKind kind) const {
    return axes[static_cast<int>(kind)];
  }
  std::int64_t designCount() const;
};

// Reads the study file `path`, whose content is `text`; a pattern file it
// names is read, relative to the study's folder, as a pattern file.
// Throws StudyError for everything the study cannot be run with.
StudyFile parseStudyFile(std::string_view text, const std::string& path);

// The whole of a file of at most `maxBytes`, or StudyError naming it.
std::string readWholeFile(const std::string& path, std::size_t maxBytes);

// Study files larger than this are refused.
inline constexpr std::size_t kMaxStudyBytes = 1u << 20;

}  // namespace ringfocus::study
