// The pattern file: a measured feed pattern as text. Each row is an angle in
// degrees and one level in dB, or two (the E- and H-planes), separated by
// commas, semicolons, blanks or tabs; blank lines and lines starting with
// '#' are passed over, and a '#' after a row's numbers starts a comment; a
// UTF-8 byte-order mark at the start is taken. The angles rise strictly
// from 0 to 180 degrees; the table may stop short of 180 once its level is
// kFeedTableFloorDb below the peak. Every row has as many levels as the
// first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "design/feed/feed_pattern.h"
#include "design/input_rules.h"

namespace ringfocus {

// The most bytes a pattern file may have (its rows: kMaxPatternRows).
inline constexpr std::size_t kMaxPatternBytes = 8u << 20;

// Why a pattern file is refused, and the line (from 1) that shows it.
struct PatternFileFault {
  long line = 0;
  std::string what;
};

// The tabulated feed of the pattern file whose content is `text`, or why it
// is refused.
std::variant<FeedPattern, PatternFileFault> readPatternFile(
    std::string_view text);

}  // namespace ringfocus
