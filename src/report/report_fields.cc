#include "report/report_fields.h"

#include <charconv>
#include <string>

namespace ringfocus::report {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// -?digits.digits as the fixed-point field writes it (the leading zero may
// be left out in a narrow field); no exponent, no plus sign.
bool isFixedPoint(std::string_view t) {
  std::size_t i = t.starts_with('-') ? 1 : 0;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    if (isDigit(t[i])) {
      digits = true;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

// "Infinity" or "-Infinity", possibly cut off at the field's end.
bool isInfinity(std::string_view t) {
  constexpr std::string_view kPositive = "Infinity", kNegative = "-Infinity";
  if (t.size() < 2) return false;
  return kPositive.starts_with(t) || kNegative.starts_with(t);
}

}  // namespace

std::optional<Number> readField(std::string_view field) {
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t last = field.find_last_not_of(' ');
  const std::string_view text = field.substr(first, last - first + 1);
  Number number{std::string(text), std::nullopt};
  if (text.find_first_not_of('*') == std::string_view::npos) {
    // Asterisks fill the whole field.
    if (text.size() != field.size()) return std::nullopt;
    return number;
  }
  if (text == "NaN" || isInfinity(text)) return number;
  if (!isFixedPoint(text) || last + 1 != field.size()) return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no leading zero requirement: "-.500" and ".500" read.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  number.value = value;
  return number;
}

bool readLine(const Layout& layout, std::string_view line,
              std::span<Number> out) {
  const auto fields = layout.scan(line);
  if (!fields || fields->size() != out.size()) return false;
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::optional<Number> n = readField((*fields)[i]);
    if (!n) return false;
    out[i] = std::move(*n);
  }
  return true;
}

}  // namespace ringfocus::report
