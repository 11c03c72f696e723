// Reading one fixed-width field of a report line, as the fixed-format
// layouts render it: a decimal number right-justified in blanks, a field of
// asterisks (too wide), "NaN" or an infinity cut to the field's width.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "io/layout.h"
#include "report/report_model.h"

namespace ringfocus::report {

// The field's Number, its value missing for asterisks, NaN and infinities;
// nullopt when the text is none of these renderings (a blank field, a
// letter, a second sign).
std::optional<Number> readField(std::string_view field);

// Reads a line of a one-line layout: its literals where the layout puts
// them and a Number in each field, into `out` (one per field). False (and
// `out` partly written) when the line does not match the layout or a field
// is not a rendering.
bool readLine(const Layout& layout, std::string_view line,
              std::span<Number> out);

}  // namespace ringfocus::report
