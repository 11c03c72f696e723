// A check run on a study file before the TOML parser sees it. TOML allows
// characters beyond ASCII only in strings and comments; the parser's test
// of whether such a character elsewhere is whitespace reaches an
// unreachable branch for many of them, so they are refused first.
#pragma once

#include <string_view>

namespace ringfocus::study {

// The line (from 1) of the first byte above 127 that stands outside every
// string and comment of `text`, or 0 when there is none. Strings are the
// four TOML forms, "basic" with its escapes, 'literal', and their
// """multi-line""" and '''multi-line''' forms; a single-line string ends at
// its line's end even when unclosed (the parser refuses it). A byte-order
// mark at the start is passed over, as the parser takes it.
long strayNonAsciiLine(std::string_view text);

}  // namespace ringfocus::study
