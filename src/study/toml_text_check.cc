/*
 * Looks through a study file's raw text for what the TOML parser must not be given. Scanner walks
 * the text once, telling strings and comments from everything else; its Look decides which fault
 * stops it, and an optional copy has its non-ASCII bytes masked on the way. tomlTextFault checks
 * encoding, line length, stray characters and misplaced strings in that order and returns the
 * first fault.
 */
#include "study/toml_text_check.h"

#include <algorithm>

#include "io/console.h"

namespace ringfocus::study {
namespace {

class Scanner {
 public:
  enum class Look { kNonAscii, kStringAfterValue };
  Scanner(std::string_view text, Look look, std::string* standIn = nullptr)
      : text_(text), look_(look), standIn_(standIn) {}

  long run() {
    if (at("\xEF\xBB\xBF")) i_ = 3;  // a byte-order mark the parser takes
    while (i_ < text_.size()) {
      const char c = text_[i_];
      if (c == '#') {
        skipComment();
      } else if (c == '"' || c == '\'') {
        // Only the byte before the quote decides: in `x = 1"a"` it is the 1, a fault, while in `x
        // = "a"` it is a space.
        if (look_ == Look::kStringAfterValue && i_ > 0 &&
            valueCharacter(text_[i_ - 1]))
          return line_;
        skipString(c);
      } else if (look_ == Look::kNonAscii &&
                 static_cast<unsigned char>(c) > 127) {
        return line_;
      } else {
        step();
      }
    }
    return 0;
  }

 private:
  // A character that ends a number, a date, a boolean or a bare key.
  static bool valueCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z') || c == '_' || c == '-' || c == '+' ||
           c == ':';
  }
  // substr shortens at the text's end, so a partial match there compares unequal.
  bool at(std::string_view s) const { return text_.substr(i_, s.size()) == s; }
  void step() {
    if (text_[i_] == '\n') ++line_;
    ++i_;
  }
  // Inside a string or comment: a byte beyond ASCII gets its stand-in.
  void mark(std::size_t at) {
    if (standIn_ && static_cast<unsigned char>(text_[at]) > 127)
      (*standIn_)[at] = 'x';
  }
  void skipComment() {
    while (i_ < text_.size() && text_[i_] != '\n') mark(i_++);
  }
  void skipString(char quote) {
    const std::string_view triple = quote == '"' ? "\"\"\"" : "'''";
    // An empty string `""` fails this test and is closed by its second quote below.
    const bool multiLine = at(triple);
    i_ += multiLine ? 3 : 1;
    while (i_ < text_.size()) {
      // Only double-quoted strings have escapes; stepping over the escaped character keeps `\"`
      // from closing the string.
      if (quote == '"' && text_[i_] == '\\') {
        step();
        if (i_ < text_.size()) {
          mark(i_);
          step();  // the escaped character
        }
      } else if (multiLine && at(triple)) {
        i_ += 3;
        // Up to two quotes more belong to the string's content.
        for (int k = 0; k < 2 && i_ < text_.size() && text_[i_] == quote; ++k)
          ++i_;
        return;
      } else if (!multiLine && text_[i_] == quote) {
        ++i_;
        return;
      } else if (!multiLine && text_[i_] == '\n') {
        // The line end is left for run() to step over, which counts it.
        return;
      } else {
        mark(i_);
        step();
      }
    }
  }

  std::string_view text_;
  Look look_;
  std::string* standIn_;
  std::size_t i_ = 0;
  long line_ = 1;
};

}  // namespace

long strayNonAsciiLine(std::string_view text) {
  return Scanner(text, Scanner::Look::kNonAscii).run();
}

long stringAfterValueLine(std::string_view text) {
  return Scanner(text, Scanner::Look::kStringAfterValue).run();
}

// Masking stops at the first stray non-ASCII byte, so the text should have passed
// strayNonAsciiLine. Each byte gets one 'x', which keeps lines and byte columns as they were.
std::string asciiStandIn(std::string_view text) {
  std::string standIn(text);
  Scanner(text, Scanner::Look::kNonAscii, &standIn).run();
  return standIn;
}

TomlTextFault tomlTextFault(std::string_view text) {
  if (const std::size_t bad = firstMalformedUtf8(text);
      bad != std::string_view::npos) {
    return {1 + static_cast<long>(std::count(
                    text.begin(),
                    text.begin() + static_cast<std::ptrdiff_t>(bad), '\n')),
            "not UTF-8"};
  }
  long line = 1;
  for (std::size_t start = 0; start < text.size(); ++line) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::size_t length = end - start;
    // The carriage return of a CRLF line end does not count towards the limit.
    if (length > 0 && text[end - 1] == '\r') --length;
    if (length > kMaxTomlLineBytes) {
      return {line, "line longer than " + std::to_string(kMaxTomlLineBytes) +
                        " bytes"};
    }
    start = end + 1;
  }
  if (const long at = strayNonAsciiLine(text)) {
    return {at,
            "not TOML: a character beyond ASCII outside a string or comment"};
  }
  if (const long at = stringAfterValueLine(text))
    return {at, "not TOML: a string directly after a value"};
  return {};
}

}  // namespace ringfocus::study
