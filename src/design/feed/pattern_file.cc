#include "design/feed/pattern_file.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace ringfocus {
namespace {

// Levels further from 0 dB than this are typing slips, and their powers
// would overflow.
constexpr double kMostLevelDb = 1000.0;

bool isSeparator(char c) {
  return c == ',' || c == ' ' || c == '\t' || c == ';';
}

// The numbers of one row, up to a '#' that starts a comment; false when a
// field is not a finite number.
bool rowNumbers(std::string_view line, std::vector<double>& numbers) {
  numbers.clear();
  line = line.substr(0, line.find('#'));
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isSeparator(line[i])) ++i;
    if (i == line.size()) break;
    std::size_t end = i;
    while (end < line.size() && !isSeparator(line[end])) ++end;
    const char* first = line.data() + i;
    const char* last = line.data() + end;
    if (*first == '+') ++first;  // from_chars takes no plus sign
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) return false;
    numbers.push_back(value);
    i = end;
  }
  return true;
}

}  // namespace

void PatternFileParser::line(std::string_view text) {
  if (fault_) return;
  ++lines_;
  if (lines_ == 1 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos || text[first] == '#') return;
  fault_ = row(text);
}

std::optional<PatternFileFault> PatternFileParser::row(std::string_view text) {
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
    return PatternFileFault{lines_, kTooManyPatternRows};
  for (std::size_t k = 1; k < numbers_.size(); ++k) {
    if (std::fabs(numbers_[k]) > kMostLevelDb)
      return PatternFileFault{lines_, "a level beyond 1000 dB"};
  }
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
  std::size_t start = 0;
  while (start < text.size() && !parser.refused()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    parser.line(text.substr(start, end - start));
    start = end + 1;
  }
  return parser.result();
}

}  // namespace ringfocus
