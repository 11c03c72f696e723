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
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "design/feed/feed_pattern.h"
#include "design/input_rules.h"

namespace ringfocus {

// The most bytes a pattern file may have (its rows: kMaxPatternRows).
inline constexpr std::size_t kMaxPatternBytes = 8u << 20;

// The refusal of a line that is not a row of numbers: most often a
// spreadsheet's header, which a leading '#' turns into a comment.
inline constexpr const char* kPatternRowRefusal =
    "a row must be an angle (deg) and one or two levels (dB); a header or "
    "note must start with # to be a comment";

// Why a pattern file is refused, and the line (from 1) that shows it.
struct PatternFileFault {
  long line = 0;
  std::string what;
};

// Reads a pattern file one line at a time, in the order of the file, as a
// line reader gives them: it holds the rows taken so far (at most
// kMaxPatternRows), never the text. The first fault is kept and the lines
// after it are passed over, so a reader may go on to the file's end (and
// learn whether it is readable whole) before asking for the result.
class PatternFileParser {
 public:
  // The next line, without its LF; a CR left at its end is dropped, and a
  // byte-order mark at the start of the first line.
  void line(std::string_view text);
  // Whether a line given so far refuses the file.
  bool refused() const { return fault_.has_value(); }
  // The tabulated feed of the lines given, or why they are refused.
  std::variant<FeedPattern, PatternFileFault> result() const;

 private:
  std::optional<PatternFileFault> row(std::string_view text);

  std::vector<FeedTableRow> rows_;
  std::vector<long> rowLines_;  // the line of each row
  std::vector<double> numbers_;
  long lines_ = 0;
  std::optional<PatternFileFault> fault_;
};

// The tabulated feed of the pattern file whose content is `text` (lines
// ended by LF, the last one perhaps not), or why it is refused.
std::variant<FeedPattern, PatternFileFault> readPatternFile(
    std::string_view text);

}  // namespace ringfocus
