// Any bytes as a JSON string literal that is valid UTF-8: well-formed UTF-8
// sequences are kept, every other byte becomes the Latin-1 character of its
// code (U+0080..U+00FF), quotes and backslashes are escaped and so are the
// control characters, so the text cannot break the document or a parser.
#pragma once

#include <string>
#include <string_view>

namespace ringfocus {

// How a control character is written: the viewer's pages name \n, \r and
// \t; the study's files give every control character as \u00XX.
enum class JsonControls { kNamed, kHex };

std::string jsonString(std::string_view text,
                       JsonControls controls = JsonControls::kNamed);

}  // namespace ringfocus
