// A measured feed pattern: levels in dB at angles from 0 to 180 degrees,
// in one plane or two, with its power integrated over the whole sphere.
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

// Levels further than this below the peak carry no power.
inline constexpr double kFeedTableFloorDb = -60;

class FeedTable {
 public:
  // The table of `rows`, or why it is refused: fewer than two rows, an
  // angle or level that is not finite, a first angle other than 0, angles
  // that do not rise strictly, a last angle other than 180, or rows with
  // different plane counts.
  static std::variant<FeedTable, FeedTableRefusal> make(
      std::span<const FeedTableRow> rows);

  // Amplitude at feed angle theta (radians), the square root of the planes'
  // mean power with each plane's level interpolated linearly in dB; 1 at
  // the largest tabulated mean power. Negative angles mirror, angles past
  // 180 degrees take its value; NaN gives NaN.
  float amplitude(float theta) const;
  // 10 log10 of the power inside half-angle thetaE (radians) over the
  // power of the whole sphere, both as the integral of P(theta) sin(theta).
  float spilloverDb(float thetaE) const;

  std::size_t size() const { return angle_.size(); }
  // The rows' angles in radians, 0 to pi: the amplitude has a kink at each.
  const std::vector<double>& angles() const { return angle_; }
  int planes() const { return planes_; }

 private:
  FeedTable() = default;
  double power(std::size_t interval, double theta) const;
  double powerBetween(std::size_t interval, double from, double to) const;

  int planes_ = 1;
  std::vector<double> angle_;     // radians, 0 to pi
  std::vector<double> level_[2];  // dB relative to the peak mean power
  std::vector<double> enclosed_;  // power from 0 up to each angle
};

}  // namespace ringfocus
