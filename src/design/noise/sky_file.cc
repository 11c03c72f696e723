/*
 * Builds a tabulated Sky from text, line by line. line() counts and trims each line and hands
 * those with content to row(), which checks and stores them; result() makes the checks that need
 * the whole file. Once fault_ is set it decides the result.
 */
#include "design/noise/sky_file.h"

#include "design/feed/text_rows.h"
#include "design/input_rules.h"

namespace ringfocus {

void SkyFileParser::line(std::string_view text) {
  if (fault_) return;
  // Counted before lines without a row are dropped, so that a fault names the line as it stands in
  // the file.
  ++lines_;
  text = trimmedLine(text, lines_ == 1);
  if (holdsNoRow(text)) return;
  fault_ = row(text);
}

std::optional<SkyFileFault> SkyFileParser::row(std::string_view text) {
  if (!rowNumbers(text, numbers_) || numbers_.size() != 2) {
    return SkyFileFault{
        lines_, "a row must be an elevation (deg) and a brightness (K)"};
  }
  const double elevation = numbers_[0];
  const double brightness = numbers_[1];
  if (rows_.empty() && elevation != 0) {
    return SkyFileFault{lines_,
                        "the first elevation must be 0 (the horizon): add a "
                        "row at 0 degrees"};
  }
  // Equal elevations are refused too: they would make the divisor in Sky::brightness() zero.
  if (!rows_.empty() && elevation <= rows_.back().elevationDeg)
    return SkyFileFault{lines_, "the elevations must rise strictly"};
  if (elevation > 90)
    return SkyFileFault{lines_, "an elevation beyond 90 degrees (the zenith)"};
  if (!(brightness >= 0 && brightness <= kMostSkyK))
    return SkyFileFault{
        // The cast gives "10000"; a double would be printed with six decimals.
        lines_, "a brightness must lie from 0 to " +
                    std::to_string(static_cast<long>(kMostSkyK)) + " K"};
  if (rows_.size() == kMaxPatternRows)
    return SkyFileFault{lines_, tooManyPatternRows()};
  rows_.push_back({elevation, brightness});
  return std::nullopt;
}

std::variant<Sky, SkyFileFault> SkyFileParser::result() const {
  if (fault_) return *fault_;
  // This comes first because back() below needs a row to exist.
  if (rows_.size() < 2) {
    return SkyFileFault{lines_,
                        "too short: a sky needs rows from 0 to 90 degrees"};
  }
  if (rows_.back().elevationDeg != 90) {
    return SkyFileFault{lines_,
                        "the elevations stop short of the zenith: add a row "
                        "at 90 degrees"};
  }
  return Sky::tabulated(rows_);
}

std::variant<Sky, SkyFileFault> readSkyFile(std::string_view text) {
  SkyFileParser parser;
  feedLines(parser, text);
  return parser.result();
}

}  // namespace ringfocus
