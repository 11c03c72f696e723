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

std::variant<FeedPattern, PatternFileFault> readPatternFile(
    std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<FeedTableRow> rows;
  std::vector<long> lines;  // of each row
  std::vector<double> numbers;
  long lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    if (!rowNumbers(line, numbers) || numbers.size() < 2 ||
        numbers.size() > 3) {
      return PatternFileFault{
          lineNumber,
          "a row must be an angle (deg) and one or two levels (dB)"};
    }
    const double angle = numbers[0];
    if (rows.empty() && angle != 0)
      return PatternFileFault{lineNumber, "the first angle must be 0"};
    if (!rows.empty() && angle <= rows.back().angleDeg)
      return PatternFileFault{lineNumber, "the angles must rise strictly"};
    if (angle > 180)
      return PatternFileFault{lineNumber, "an angle beyond 180 degrees"};
    if (rows.size() == kMaxPatternRows)
      return PatternFileFault{lineNumber, kTooManyPatternRows};
    for (std::size_t k = 1; k < numbers.size(); ++k) {
      if (std::fabs(numbers[k]) > kMostLevelDb)
        return PatternFileFault{lineNumber, "a level beyond 1000 dB"};
    }
    FeedTableRow& row = rows.emplace_back();
    row.angleDeg = angle;
    row.levelDb = numbers[1];
    if (numbers.size() == 3) row.secondLevelDb = numbers[2];
    lines.push_back(lineNumber);
  }
  if (rows.size() < 2) {
    return PatternFileFault{
        lineNumber, "too short: a pattern needs rows from 0 to 180 degrees"};
  }
  auto made = FeedPattern::tabulated(rows);
  if (const auto* why = std::get_if<FeedTableRefusal>(&made))
    return PatternFileFault{lines[why->row], why->what};
  return std::get<FeedPattern>(std::move(made));
}

}  // namespace ringfocus
