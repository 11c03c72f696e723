#include "io/fields.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>

namespace ringfocus {

namespace {

void fill(char* out, int width, char c) {
  std::memset(out, c, static_cast<std::size_t>(width));
}

// `text` right-justified in the field, or asterisks when it is too long.
void putRight(char* out, int width, const char* text, int length) {
  if (length > width) return fill(out, width, '*');
  fill(out, width - length, ' ');
  std::memcpy(out + width - length, text, static_cast<std::size_t>(length));
}

// A value that is not a number, or an infinite one, in an F or E field:
// the text starts at the field's second character (a 3-character field
// holds "NaN" alone) and is cut at the field's end. Fields narrower than 3
// show asterisks, infinities included, so that no sign or lone letter
// passes for a value.
void putNotFinite(char* out, int width, float value) {
  if (width < 3) return fill(out, width, '*');
  std::string_view text = std::isnan(value) ? "NaN"
                          : value < 0       ? "-Infinity"
                                            : "Infinity";
  int start = std::isnan(value) && width == 3 ? 0 : 1;
  fill(out, width, ' ');
  std::size_t length = std::min(text.size(), std::size_t(width - start));
  std::memcpy(out + start, text.data(), length);
}

constexpr int kFastDecimals = 12;  // 2^24 * 10^12 < 2^64

constexpr auto kPow10 = [] {
  std::array<std::uint64_t, kFastDecimals + 1> powers{1};
  for (int i = 1; i <= kFastDecimals; ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

// round(a * 10^decimals), exact halfway to even, in 64 bits when that
// suffices: a = m * 2^e exactly, so a * 10^d = (m * 10^d) * 2^e and the
// rounding looks only at the bits shifted out. False when it does not fit.
bool scaledRound(float a, int decimals, std::uint64_t& result) {
  if (decimals > kFastDecimals) return false;
  std::uint32_t bits = std::bit_cast<std::uint32_t>(a);
  std::uint32_t biased = bits >> 23 & 0xff;
  std::uint64_t m = bits & 0x7fffff;
  int e = -149;  // subnormal
  if (biased != 0) {
    m |= 0x800000;
    e = static_cast<int>(biased) - 150;
  }
  std::uint64_t mp = m * kPow10[decimals];
  if (e >= 0) {
    if (e >= 64 || (e > 0 && mp >> (64 - e) != 0)) return false;
    result = mp << e;
    return true;
  }
  int s = -e;
  if (s > 64) {  // mp < 2^64 <= 2^(s-1): below one half
    result = 0;
    return true;
  }
  std::uint64_t q = s == 64 ? 0 : mp >> s;
  std::uint64_t r = s == 64 ? mp : mp & ((std::uint64_t{1} << s) - 1);
  std::uint64_t half = std::uint64_t{1} << (s - 1);
  if (r > half || (r == half && (q & 1) != 0)) ++q;
  result = q;
  return true;
}

// The digits of |value| rounded to `decimals` places, without the point and
// with at least decimals + 1 of them (leading zeros added), in `buffer`.
std::string_view fixedDigits(float a, int decimals, char (&buffer)[400]) {
  char* end = buffer + sizeof buffer;
  std::uint64_t n;
  if (scaledRound(a, decimals, n)) {
    char* p = end;
    do {
      *--p = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    while (end - p <= decimals) *--p = '0';
    return {p, static_cast<std::size_t>(end - p)};
  }
  // Exact, and halfway to even, as printf in the "C" locale: 39 integer
  // digits, the point and up to 254 decimals at most.
  end = std::to_chars(buffer, end, static_cast<double>(a),
                      std::chars_format::fixed, decimals)
            .ptr;
  char* point = std::find(buffer, end, '.');
  if (point != end) end = std::copy(point + 1, end, point);
  return {buffer, static_cast<std::size_t>(end - buffer)};
}

}  // namespace

// Fw.d.
void putFixed(char* out, int width, int decimals, float value) {
  if (!std::isfinite(value)) return putNotFinite(out, width, value);
  char buffer[400];
  std::string_view digits = fixedDigits(std::fabs(value), decimals, buffer);
  int integers = static_cast<int>(digits.size()) - decimals;
  bool negative = std::signbit(value) &&
                  digits.find_first_not_of('0') != digits.npos;  // no -0
  int length = negative + integers + 1 + decimals;
  if (integers == 1 && digits[0] == '0' && length > width) {
    digits.remove_prefix(1);  // the lone integer zero is dropped
    --integers;
    --length;
  }
  if (length > width) return fill(out, width, '*');
  char* p = out;
  fill(p, width - length, ' ');
  p += width - length;
  if (negative) *p++ = '-';
  p = std::copy_n(digits.data(), integers, p);
  *p++ = '.';
  std::copy(digits.begin() + integers, digits.end(), p);
}

// Ew.d (scaled false: 0.d1...dd, d significant digits) and 1PEw.d (scaled
// true: d1.d2...dd+1, d + 1 significant digits).
void putExponent(char* out, int width, int decimals, bool scaled, float value) {
  if (!std::isfinite(value)) return putNotFinite(out, width, value);
  int significant = scaled ? decimals + 1 : decimals;
  char digits[300];
  int exponent = 0;
  if (value == 0) {
    std::memset(digits, '0', static_cast<std::size_t>(significant));
  } else {
    // d.ddde+xx, correctly rounded (halfway to even) with any carry into a
    // new leading digit already folded into the exponent.
    char buffer[320];
    char* end = std::to_chars(buffer, buffer + sizeof buffer,
                              std::fabs(static_cast<double>(value)),
                              std::chars_format::scientific, significant - 1)
                    .ptr;
    char* e = std::find(buffer, end, 'e');
    char* p = std::copy_if(buffer, e, digits, [](char c) { return c != '.'; });
    assert(p - digits == significant);
    (void)p;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    if (!scaled) ++exponent;
  }
  // Single-precision exponents stay within two digits (-45..39).
  assert(exponent > -100 && exponent < 100);
  bool negative = std::signbit(value) && value != 0;
  bool zero = !scaled;  // the optional "0" before the point of Ew.d
  int length = negative + 2 + decimals + 4;  // sign, digit, point, E+xx
  if (zero && length > width) {
    zero = false;
    --length;
  }
  if (length > width) return fill(out, width, '*');
  char* p = out;
  fill(p, width - length, ' ');
  p += width - length;
  if (negative) *p++ = '-';
  if (zero) *p++ = '0';
  int before = scaled ? 1 : 0;  // digits before the point
  p = std::copy(digits, digits + before, p);
  *p++ = '.';
  p = std::copy(digits + before, digits + significant, p);
  int magnitude = exponent < 0 ? -exponent : exponent;
  *p++ = 'E';
  *p++ = exponent < 0 ? '-' : '+';
  *p++ = static_cast<char>('0' + magnitude / 10);
  *p = static_cast<char>('0' + magnitude % 10);
}

void putInteger(char* out, int width, std::int32_t value) {
  char buffer[16];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  putRight(out, width, buffer, static_cast<int>(end - buffer));
}

void putText(char* out, int width, std::string_view text) {
  if (text.size() >= static_cast<std::size_t>(width)) {
    std::memcpy(out, text.data(), static_cast<std::size_t>(width));
  } else {
    putRight(out, width, text.data(), static_cast<int>(text.size()));
  }
}

bool validField(FieldKind kind, int width, int decimals) {
  if (width < 1 || width > kMaxFieldNumber) return false;
  switch (kind) {
    case FieldKind::kFixed:
    case FieldKind::kScaledExponent:
      return decimals >= 0 && decimals < width;
    case FieldKind::kExponent:
      return decimals >= 1 && decimals < width;
    default:
      return decimals == 0;
  }
}

namespace {

// One field of `width` characters in a string, for the single-field API.
template <typename Put>
std::string formatField(FieldKind kind, int width, int decimals, Put put) {
  if (!validField(kind, width, decimals)) {
    assert(!"field width or digits out of range");
    return std::string(static_cast<std::size_t>(std::max(width, 0)), '*');
  }
  std::string field(static_cast<std::size_t>(width), ' ');
  put(field.data());
  return field;
}

}  // namespace

std::string formatFixed(float value, int width, int decimals) {
  return formatField(FieldKind::kFixed, width, decimals,
                     [&](char* out) { putFixed(out, width, decimals, value); });
}

std::string formatScaledExponent(float value, int width, int decimals) {
  return formatField(
      FieldKind::kScaledExponent, width, decimals,
      [&](char* out) { putExponent(out, width, decimals, true, value); });
}

}  // namespace ringfocus
