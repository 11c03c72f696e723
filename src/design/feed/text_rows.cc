/*
 * Turns a text line into numbers in steps that a caller takes in order: trimming, a test for lines
 * without a row, then parsing, which leaves the number of fields for the caller to judge.
 */
#include "design/feed/text_rows.h"

#include <charconv>
#include <cmath>

namespace ringfocus {
namespace {

bool isSeparator(char c) {
  return c == ',' || c == ' ' || c == '\t' || c == ';';
}

}  // namespace

std::string_view trimmedLine(std::string_view text, bool firstLine) {
  if (firstLine && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

bool holdsNoRow(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == '#';
}

bool rowNumbers(std::string_view line, std::vector<double>& numbers) {
  numbers.clear();
  line = line.substr(0, line.find('#'));
  std::size_t i = 0;
  // A run of separators counts as one, so "0,,5" gives two numbers and no empty field.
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
    // Stopping short of last refuses trailing text such as "10x"; from_chars accepts nan and inf,
    // so finiteness needs its own test.
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) return false;
    numbers.push_back(value);
    i = end;
  }
  return true;
}

}  // namespace ringfocus
