// How the viewer's values become JSON text: printed numbers as JSON numbers
// with the report's digits, and any bytes as a valid UTF-8 JSON string.
#pragma once

#include <string>
#include <string_view>

#include "io/json_string.h"
#include "view/report_names.h"

namespace ringfocus::view {

// A printed number as a JSON number with its printed digits: leading zeros
// dropped ("0008.0000" becomes 8.0000), a zero added where JSON needs one
// ("-.500" becomes -0.500, "5." becomes 5.0); null for a field without a
// number.
std::string jsonNumber(const Number& n);

// JSON strings: the io floor's encoder, control characters named.
using ringfocus::jsonString;

}  // namespace ringfocus::view
