// Single fixed-width fields as the fixed-format layouts render them: Fw.d,
// Ew.d, 1PEw.d, Iw and Aw. Each writes exactly its width, asterisks when the
// value does not fit, "NaN" and "Infinity" for values that are not finite.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ringfocus {

enum class FieldKind : std::uint8_t {
  kFixed,           // Fw.d
  kExponent,        // Ew.d: 0.d1...dd
  kScaledExponent,  // 1PEw.d: d1.d2...dd+1
  kInteger,         // Iw
  kString           // Aw
};

// Widths, repeat counts and digit counts lie in 1..kMaxFieldNumber.
inline constexpr int kMaxFieldNumber = 255;

// The shapes a field accepts: width 1..255; digits after the point 0..w-1
// for F and 1PE, 1..w-1 for E; none for I and A.
bool validField(FieldKind kind, int width, int decimals);

// Write exactly `width` characters at `out`; the shape must be valid.
void putFixed(char* out, int width, int decimals, float value);
void putExponent(char* out, int width, int decimals, bool scaled, float value);
void putInteger(char* out, int width, std::int32_t value);
// Right-justified, or cut to the width when longer.
void putText(char* out, int width, std::string_view text);

// Single fields, exactly `width` characters. Arguments outside the valid
// shapes are a programming error (asserted; asterisks).
std::string formatFixed(float value, int width, int decimals);  // Fw.d
std::string formatScaledExponent(float value, int width,
                                 int decimals);  // 1PEw.d

}  // namespace ringfocus
