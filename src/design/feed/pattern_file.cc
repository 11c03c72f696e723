/*
 * Turns pattern text into a tabulated feed in two stages. Each line is trimmed, counted and
 * checked as it arrives, alone or against the row before it; what depends on the whole table waits
 * until the result is asked for. The first fault ends the taking of rows, and a refusal from
 * either stage is given by its line in the file.
 */
#include "design/feed/pattern_file.h"

#include <cmath>
#include <vector>

#include "design/feed/text_rows.h"

namespace ringfocus {
namespace {

// Levels further from 0 dB than this are typing slips, and their powers
// would overflow.
constexpr double kMostLevelDb = kMostPatternLevelDb;

}  // namespace

void PatternFileParser::line(std::string_view text) {
  if (fault_) return;
  // Counted before blank and comment lines are dropped, so that a fault names the line in the
  // file, not the row.
  ++lines_;
  text = trimmedLine(text, lines_ == 1);
  if (holdsNoRow(text)) return;
  fault_ = row(text);
}

std::optional<PatternFileFault> PatternFileParser::row(std::string_view text) {
  // A line of nothing but commas is not blank, yet it parses to no numbers; the count refuses it.
  if (!rowNumbers(text, numbers_) || numbers_.size() < 2 ||
      numbers_.size() > 3) {
    return PatternFileFault{lines_, kPatternRowRefusal};
  }
  const double angle = numbers_[0];
  if (rows_.empty() && angle != 0)
    return PatternFileFault{lines_, "the first angle must be 0"};
  if (!rows_.empty() && angle <= rows_.back().angleDeg)
    return PatternFileFault{lines_, "the angles must rise strictly"};
  if (angle > 180)
    return PatternFileFault{lines_, "an angle beyond 180 degrees"};
  if (rows_.size() == kMaxPatternRows)
    return PatternFileFault{lines_, tooManyPatternRows()};
  for (std::size_t k = 1; k < numbers_.size(); ++k) {
    if (std::fabs(numbers_[k]) > kMostLevelDb)
      return PatternFileFault{
          lines_,
          "a level beyond " + std::to_string(kMostPatternLevelDb) + " dB"};
  }
  // Reached only after every check has passed, so rows_ and rowLines_ grow together.
  FeedTableRow& added = rows_.emplace_back();
  added.angleDeg = angle;
  added.levelDb = numbers_[1];
  if (numbers_.size() == 3) added.secondLevelDb = numbers_[2];
  rowLines_.push_back(lines_);
  return std::nullopt;
}

std::variant<FeedPattern, PatternFileFault> PatternFileParser::result() const {
  if (fault_) return *fault_;
  if (rows_.size() < 2) {
    return PatternFileFault{
        lines_, "too short: a pattern needs rows from 0 to 180 degrees"};
  }
  auto made = FeedPattern::tabulated(rows_);
  if (const auto* why = std::get_if<FeedTableRefusal>(&made))
    return PatternFileFault{rowLines_[why->row], why->what};
  return std::get<FeedPattern>(std::move(made));
}

std::variant<FeedPattern, PatternFileFault> readPatternFile(
    std::string_view text) {
  PatternFileParser parser;
  feedLines(parser, text);
  return parser.result();
}

}  // namespace ringfocus
