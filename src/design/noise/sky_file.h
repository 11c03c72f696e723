// The sky file: a measured or modelled sky as text, each row an elevation
// in degrees and a brightness in K, in the pattern file's conventions
// (separators, comments, byte-order mark, size bounds). The elevations rise
// strictly from 0 (the horizon) to 90 degrees (the zenith); between rows the
// brightness is linear in elevation.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "design/noise/sky.h"

namespace ringfocus {

// The most bytes a sky file may have (its rows: kMaxPatternRows).
inline constexpr std::size_t kMaxSkyFileBytes = 8u << 20;
// A brightness beyond this is a typing slip.
inline constexpr double kMostSkyK = 10000.0;

// Why a sky file is refused, and the line (from 1) that shows it.
struct SkyFileFault {
  long line = 0;
  std::string what;
};

// Reads a sky file one line at a time, as a line reader gives them; the
// first fault is kept and the lines after it are passed over.
class SkyFileParser {
 public:
  // The next line, without its LF.
  void line(std::string_view text);
  bool refused() const { return fault_.has_value(); }
  // The sky of the lines given, or why they are refused.
  std::variant<Sky, SkyFileFault> result() const;

 private:
  std::optional<SkyFileFault> row(std::string_view text);

  std::vector<SkyRow> rows_;
  std::vector<double> numbers_;
  long lines_ = 0;
  std::optional<SkyFileFault> fault_;
};

// The sky of the file whose content is `text`, or why it is refused.
std::variant<Sky, SkyFileFault> readSkyFile(std::string_view text);

}  // namespace ringfocus
