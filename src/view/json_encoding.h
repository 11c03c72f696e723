// How the viewer's values become JSON text: printed numbers as JSON numbers
// with the report's digits, and any bytes as a valid UTF-8 JSON string.
#pragma once

#include <string>
#include <string_view>

#include "view/report_names.h"

namespace ringfocus::view {

// A printed number as a JSON number with its printed digits: leading zeros
// dropped ("0008.0000" becomes 8.0000), a zero added where JSON needs one
// ("-.500" becomes -0.500, "5." becomes 5.0); null for a field without a
// number.
std::string jsonNumber(const Number& n);

// The text quoted as a JSON string. UTF-8 sequences are kept; every other
// byte is written as the Latin-1 character of that code, so the result is
// valid UTF-8 whatever the text holds. Control characters are escaped.
std::string jsonString(std::string_view text);

}  // namespace ringfocus::view
