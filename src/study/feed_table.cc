/*
 * Reads a measured pattern row by row and checks it on the way, so that a fault in a row names its
 * line. Each line is split into numbers and checked against the rows already kept, and its one or
 * two levels are joined into one before being stored. What concerns the whole table, its length
 * and where it ends, is checked only after the last row.
 */
#include "study/feed_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "study/study_error.h"

namespace ringfocus::study {
namespace {

// Levels further from 0 dB than this are typing slips, and their powers
// would overflow.
constexpr double kMostLevelDb = 1000.0;

bool isSeparator(char c) {
  return c == ',' || c == ' ' || c == '\t' || c == ';';
}

// The numbers of one row; false when a field is not a finite number.
bool rowNumbers(std::string_view line, std::vector<double>& numbers) {
  // The caller uses one vector for all rows, so the numbers of the row before must go first.
  numbers.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isSeparator(line[i])) ++i;
    // Separators at the end of a line add no field, and a run of them counts as one.
    if (i == line.size()) break;
    std::size_t end = i;
    while (end < line.size() && !isSeparator(line[end])) ++end;
    const char* first = line.data() + i;
    const char* last = line.data() + end;
    if (*first == '+') ++first;  // from_chars takes no plus sign
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // A number must fill its field: 3dB stops at the d and fails the row. from_chars also reads
    // inf and nan, which the last test turns away.
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) return false;
    numbers.push_back(value);
    i = end;
  }
  return true;
}

// Needs two or three numbers, the angle first. Levels of 0 and -10 dB are powers 1 and 0.1 with
// mean 0.55, so the result is -2.6 dB, not the -5 that averaging the decibels would give.
double meanPowerDb(const std::vector<double>& numbers) {
  if (numbers.size() == 2) return numbers[1];
  // The mean of the powers, formed relative to the larger so that it
  // neither overflows nor underflows.
  const double top = std::max(numbers[1], numbers[2]);
  const double mean = (std::pow(10.0, (numbers[1] - top) / 10.0) +
                       std::pow(10.0, (numbers[2] - top) / 10.0)) /
                      2.0;
  return top + 10.0 * std::log10(mean);
}

}  // namespace

FeedTable parseFeedTable(std::string_view text, const std::string& path) {
  FeedTable table;
  std::vector<double> numbers;
  long lineNumber = 0;
  long lastLine = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // When the text has no newline at its end this lands past its size, which ends the loop.
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    if (!rowNumbers(line, numbers) || numbers.size() < 2 ||
        numbers.size() > 3) {
      throw StudyError(path, lineNumber,
                       "a row must be an angle (deg) and one or two levels "
                       "(dB)");
    }
    const double angle = numbers[0];
    if (table.angleDeg.empty() && angle != 0) {
      throw StudyError(path, lineNumber, "the first angle must be 0");
    }
    // An equal angle is refused too, so no two rows share one.
    if (!table.angleDeg.empty() && angle <= table.angleDeg.back()) {
      throw StudyError(path, lineNumber, "the angles must rise strictly");
    }
    if (angle > 180) {
      throw StudyError(path, lineNumber, "an angle beyond 180 degrees");
    }
    // Tested before the row is stored, so exactly kMaxPatternRows rows are accepted.
    if (table.angleDeg.size() == kMaxPatternRows) {
      throw StudyError(path, lineNumber, "more than 100000 rows");
    }
    for (std::size_t k = 1; k < numbers.size(); ++k) {
      if (std::fabs(numbers[k]) > kMostLevelDb) {
        throw StudyError(path, lineNumber, "a level beyond 1000 dB");
      }
    }
    table.angleDeg.push_back(angle);
    table.levelDb.push_back(meanPowerDb(numbers));
    lastLine = lineNumber;
  }
  if (table.angleDeg.size() < 2) {
    throw StudyError(path, lineNumber,
                     "too short: a pattern needs rows from 0 to 180 degrees");
  }
  // The size check above guarantees that there is an element to dereference.
  const double peak =
      *std::max_element(table.levelDb.begin(), table.levelDb.end());
  // With a peak of 20 dB, a table ending at -45 is 65 below it and may stop short; one ending at
  // -35 is only 55 below and is refused. lastLine names the last row even when comments follow it.
  if (table.angleDeg.back() < 180 &&
      table.levelDb.back() - peak > kPatternFloorDb) {
    throw StudyError(path, lastLine,
                     "the table stops short of 180 degrees above -60 dB");
  }
  return table;
}

}  // namespace ringfocus::study
