// A measured feed pattern: levels in dB at angles from 0 to 180 degrees,
// in one plane or two, kept as given, with its power integrated over the
// whole sphere.
//
// The losses of a design lit by it are those of a symmetric feed: at each
// row the mean of the planes' powers, 10 log10((P_E + P_H) / 2), and between
// rows that mean interpolated linearly in dB. Each plane on its own is
// available for work that needs the planes apart (planeAmplitude).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace ringfocus {

// One row of a pattern table as read.
struct FeedTableRow {
  double angleDeg = 0;
  double levelDb = 0;
  std::optional<double> secondLevelDb;  // the other plane, when given
};

// Why a table is refused, and the row (0-based) that shows it.
struct FeedTableRefusal {
  std::size_t row = 0;
  std::string what;
};

// A table whose largest level is further than this from 0 dB was given in
// other terms (dBi, or with an offset) and is taken relative to its peak.
inline constexpr double kPeakToleranceDb = 0.5;

// Why a table of attenuations is refused: every level 0 dB or more, and one
// above 3 dB.
inline constexpr const char* kAttenuationsRefusal =
    "every level is 0 dB or more and one is above 3 dB: attenuations, not "
    "levels relative to the peak";

// Levels further than this below the peak carry no power; a table may end
// before 180 degrees once its last row is this far down, and its last
// level is then held out to 180.
inline constexpr double kFeedTableFloorDb = -60;

class FeedTable {
 public:
  // The table of `rows`, or why it is refused: fewer than two rows or more
  // than kMaxPatternRows, an
  // angle or level that is not finite, a first angle other than 0, angles
  // that do not rise strictly, an angle beyond 180, rows with different
  // plane counts, levels that are attenuations (kAttenuationsRefusal), or a
  // last angle short of 180 at a mean level above kFeedTableFloorDb
  // relative to the peak. Levels are taken relative to the
  // largest mean power of a row.
  static std::variant<FeedTable, FeedTableRefusal> make(
      std::span<const FeedTableRow> rows);

  // Amplitude at feed angle theta (radians) of the symmetric feed: the
  // square root of the rows' mean power interpolated linearly in dB; 1 at
  // the largest mean power of a row. Negative angles mirror, angles past
  // 180 degrees take its value; NaN gives NaN.
  float amplitude(float theta) const;
  // Amplitude of one plane (0, or 1 for the second of two) at theta, its
  // level interpolated linearly in dB, on the same scale as amplitude.
  float planeAmplitude(int plane, float theta) const;
  // 10 log10 of the power inside half-angle thetaE (radians) over the
  // power of the whole sphere, both as the integral of P(theta) sin(theta).
  float spilloverDb(float thetaE) const;

  // Rows as given, and as held (one more when the last level was held out
  // to 180 degrees).
  std::size_t givenRows() const { return given_; }
  std::size_t size() const { return angle_.size(); }
  // The rows' angles in radians, 0 to pi: the amplitude has a kink at each.
  const std::vector<double>& angles() const { return angle_; }
  int planes() const { return planes_; }
  // The largest mean level of a row as given (dB), taken off every level.
  double peakDb() const { return peakDb_; }
  // The largest level of either plane as given (dB): a table whose levels
  // are relative to its peak has it within kPeakToleranceDb of 0.
  double largestLevelDb() const { return largestDb_; }

 private:
  FeedTable() = default;
  std::size_t interval(double theta) const;
  double power(std::size_t interval, double theta) const;
  double powerBetween(std::size_t interval, double from, double to) const;

  int planes_ = 1;
  std::vector<double> angle_;     // radians, 0 to pi
  std::vector<double> level_[2];  // dB relative to the peak mean power
  std::vector<double> mean_;      // dB, the planes' mean power at each row
  std::size_t given_ = 0;
  double peakDb_ = 0;
  double largestDb_ = 0;
  std::vector<double> enclosed_;  // power from 0 up to each angle
};

}  // namespace ringfocus
