// A check run on a study file before the TOML parser sees it. TOML allows
// characters beyond ASCII only in strings and comments; the parser's test
// of whether such a character elsewhere is whitespace reaches an
// unreachable branch for many of them, so they are refused first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ringfocus::study {

// The line (from 1) of the first byte above 127 that stands outside every
// string and comment of `text`, or 0 when there is none. Strings are the
// four TOML forms, "basic" with its escapes, 'literal', and their
// """multi-line""" and '''multi-line''' forms; a single-line string ends at
// its line's end even when unclosed (the parser refuses it). A byte-order
// mark at the start is passed over, as the parser takes it.
long strayNonAsciiLine(std::string_view text);

// The line (from 1) of the first string that opens directly after a value
// or a bare key's character (`x = 1"a"`, `1.5'a'`, a date then a string),
// or 0. The parser's report of such a text reaches an unreachable branch;
// no TOML document has one outside a string or comment.
long stringAfterValueLine(std::string_view text);

// Study-file lines are at most this long (the line end not counted). The
// parser descends once per part of a dotted key, so a line of this length
// bounds a key to 2,048 parts, well inside any thread's stack.
inline constexpr std::size_t kMaxTomlLineBytes = 4096;

// `text` with every byte above 127 inside a string or comment replaced by
// 'x', everything else as it was. The parser's reports of a malformed
// document may class the characters after the fault, which reaches an
// unreachable branch for many beyond ASCII; the text is therefore parsed
// in this form first, and as written only once that form is valid TOML.
std::string asciiStandIn(std::string_view text);

// What the parser must not be given, found by the checks above and the
// line bound, and text that is not UTF-8: the line (from 1) and the reason, or
// line 0 when the text may be parsed.
struct TomlTextFault {
  long line = 0;
  std::string what;
};
TomlTextFault tomlTextFault(std::string_view text);

}  // namespace ringfocus::study
