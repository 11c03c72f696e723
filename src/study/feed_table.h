// A measured feed pattern as read from its file: angles rising from 0 to
// at most 180 degrees and the level there, the mean power of the planes
// given, in dB.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ringfocus::study {

struct FeedTable {
  std::vector<double> angleDeg;  // strictly rising, from 0
  std::vector<double> levelDb;   // 10 log10 of the planes' mean power
};

// Levels below this may be left out at the end of a table: the pattern is
// zero beyond its last row.
inline constexpr double kPatternFloorDb = -60.0;

// The most rows and bytes a pattern file may have.
inline constexpr std::size_t kMaxPatternRows = 100000;
inline constexpr std::size_t kMaxPatternBytes = 8u << 20;

// Reads `text`, the content of the pattern file `path` (named in faults):
// rows of "angle, level[, level]" separated by commas or blanks; blank lines
// and lines starting with '#' are passed over. Throws StudyError for a row
// that is not two or three finite numbers, angles that do not rise strictly
// from 0 to 180, a table of fewer than two rows, or one that ends short of
// 180 degrees at a level above kPatternFloorDb relative to its peak.
FeedTable parseFeedTable(std::string_view text, const std::string& path);

}  // namespace ringfocus::study
