// Reading one fixed-width field of a report line, as the fixed-format
// layouts render it: a decimal number right-justified in blanks, a field of
// asterisks (too wide), "NaN" or an infinity cut to the field's width.
#pragma once

#include <optional>
#include <string_view>

#include "view/report_model.h"

namespace ringfocus::view {

// The field's Number, its value missing for asterisks, NaN and infinities;
// nullopt when the text is none of these renderings (a blank field, a
// letter, a second sign).
std::optional<Number> readField(std::string_view field);

// Reads fields of the given widths laid end to end from the start of
// `line`, which must be exactly as long as their sum. False (and `out`
// partly written) when the length differs or a field is not a rendering.
bool readFields(std::string_view line, const int* widths, int count,
                Number* out);

}  // namespace ringfocus::view
