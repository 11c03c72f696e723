// Numbers as the study's files write them: the shortest text that reads
// back as the same float, and nothing for a value that is not finite; and
// the values of a range as its decimals name them.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace ringfocus::study {

// At and above 2^24 every float is a whole number, and the fixed form
// would give all its digits (182456434688 for 1.8245643e+11).
inline constexpr float kWholeFloats = 16777216.0f;

inline std::to_chars_result shortestChars(char* first, char* last,
                                          float value) {
  return std::fabs(value) >= kWholeFloats
             ? std::to_chars(first, last, value, std::chars_format::scientific)
             : std::to_chars(first, last, value);
}

inline void appendNumber(std::string& out, float value) {
  if (!std::isfinite(value)) return;
  char buffer[32];
  const auto result = shortestChars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

inline std::string numberText(float value) {
  std::string text;
  appendNumber(text, value);
  return text;
}

// The double nearest the shortest decimal that names `value`: 0.3f, held
// as 0.30000001192..., gives 0.3, so that a value read back compares equal
// to the decimal written.
inline double shortestDouble(float value) {
  char buffer[32];
  const auto end = shortestChars(buffer, buffer + sizeof buffer, value);
  double out = value;
  std::from_chars(buffer, end.ptr, out);
  return out;
}

// A finite float's shortest decimal as mantissa * 10^exponent.
struct ShortestDecimal {
  std::int64_t mantissa = 0;
  int exponent = 0;
};

inline ShortestDecimal shortestDecimal(float value) {
  char buffer[40];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                 std::chars_format::scientific);
  ShortestDecimal d;
  const char* p = buffer;
  const bool negative = *p == '-';
  if (negative) ++p;
  int fraction = 0;
  bool afterPoint = false;
  for (; p < end.ptr && *p != 'e'; ++p) {
    if (*p == '.') {
      afterPoint = true;
      continue;
    }
    d.mantissa = d.mantissa * 10 + (*p - '0');
    if (afterPoint) ++fraction;
  }
  int exponent = 0;
  if (p < end.ptr) {
    ++p;  // 'e'
    if (*p == '+') ++p;
    std::from_chars(p, end.ptr, exponent);
  }
  d.mantissa = negative ? -d.mantissa : d.mantissa;
  d.exponent = exponent - fraction;
  return d;
}

// The float nearest the decimal from + row * step, where from and step are
// the shortest decimals of the floats given: 0.3 + 4 * 0.1 is 0.7 exactly,
// whatever the floats' own sums, so that every range holding a value gives
// it as the same float. Computed in whole numbers of the finer decimal
// place; the sum in double where that overflows.
inline float decimalRowValue(float from, float step, std::int64_t row) {
  const ShortestDecimal f = shortestDecimal(from), s = shortestDecimal(step);
  const int exponent = f.exponent < s.exponent ? f.exponent : s.exponent;
  auto scaled = [&](ShortestDecimal d) -> std::optional<std::int64_t> {
    std::int64_t m = d.mantissa;
    for (int k = exponent; k < d.exponent; ++k) {
      if (__builtin_mul_overflow(m, 10, &m)) return std::nullopt;
    }
    return m;
  };
  const std::optional<std::int64_t> a = scaled(f), b = scaled(s);
  std::int64_t rowPart = 0, sum = 0;
  if (a && b && !__builtin_mul_overflow(*b, row, &rowPart) &&
      !__builtin_add_overflow(*a, rowPart, &sum)) {
    const std::string text =
        std::to_string(sum) + "e" + std::to_string(exponent);
    float out = 0;
    const auto parsed =
        std::from_chars(text.data(), text.data() + text.size(), out);
    if (parsed.ec == std::errc()) return out;
  }
  return static_cast<float>(shortestDouble(from) +
                            static_cast<double>(row) * shortestDouble(step));
}

}  // namespace ringfocus::study
