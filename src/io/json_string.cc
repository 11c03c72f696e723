/*
 * Walks the text from the front, measuring the UTF-8 sequence that starts there and removing it
 * once written. Length 1 goes through the escaping, longer sequences are copied unchanged, and
 * length 0 marks a stray byte that is re-encoded as two bytes.
 */
#include "io/json_string.h"

#include <cstdio>

namespace ringfocus {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0:
// no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t utf8Length(std::string_view s) {
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(s[i]);
  };
  // Needs a non-empty view; the loop in jsonString ensures it.
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // The second byte's range is narrowed for four lead bytes. For example, ED A0 80 would encode
    // the surrogate U+D800, so after ED the second byte may reach only 9F.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads below, which would otherwise run past a sequence cut off at the
  // end.
  if (s.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

void appendEscaped(char c, JsonControls controls, std::string& out) {
  if (c == '"' || c == '\\') {
    out += '\\';
    out += c;
    return;
  }
  if (static_cast<unsigned char>(c) >= 0x20) {
    out += c;
    return;
  }
  if (controls == JsonControls::kNamed) {
    switch (c) {
      case '\n':
        out += "\\n";
        return;
      case '\r':
        out += "\\r";
        return;
      case '\t':
        out += "\\t";
        return;
      default:
        break;
    }
  }
  // Holds six characters and the terminating null. Only bytes below 0x80 get here, so the cast to
  // unsigned cannot sign-extend.
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(c));
  out += hex;
}

}  // namespace

std::string jsonString(std::string_view text, JsonControls controls) {
  std::string out = "\"";
  while (!text.empty()) {
    const std::size_t length = utf8Length(text);
    if (length == 1) {
      appendEscaped(text.front(), controls, out);
    } else if (length > 1) {
      out.append(text.substr(0, length));
    } else {
      // A byte outside UTF-8: its Latin-1 character, U+0080..U+00FF.
      const auto code = static_cast<unsigned char>(text.front());
      // For FF: C0 | 3 gives C3, and 80 | 3F gives BF.
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
    // A stray byte is removed alone, so the byte after it is measured afresh.
    text.remove_prefix(length ? length : 1);
  }
  return out + "\"";
}

}  // namespace ringfocus
