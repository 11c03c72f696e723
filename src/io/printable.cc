/*
 * Escapes text in one pass from left to right, looking one byte ahead to recognise two-byte C1
 * controls.
 */
#include "io/printable.h"

namespace ringfocus {
namespace {

void appendHex(unsigned char code, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[code >> 4];
  out += kHex[code & 0xf];
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Where plain char is signed, bytes from 0x80 up are negative and would pass the test for
    // below 0x20.
    const auto code = static_cast<unsigned char>(text[i]);
    // Zero at the end of the text lets a final lone 0xc2 through unescaped.
    const auto next =
        i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (text[i] == '\\') {
      out += "\\\\";
    } else if (code < 0x20 || code == 0x7f) {
      appendHex(code, out);
    } else if (code == 0xc2 && next >= 0x80 && next <= 0x9f) {
      // U+0080..U+009F in UTF-8: the C1 controls, CSI among them.
      appendHex(code, out);
      appendHex(next, out);
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace ringfocus
