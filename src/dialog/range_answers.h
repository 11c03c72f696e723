// Questions whose answers several sections share the rules of: a table's
// start, stop and step with its row limit, and the length unit code.
#pragma once

#include <cstdint>

#include "design/design_state.h"
#include "io/console.h"

namespace ringfocus {

// Writes " At most <limit> rows", the refusal of a range that is too long.
void refuseTooManyRows(Console& console, std::int64_t limit);

// Asks the prompt for start, stop and step until the range has at most
// `limit` rows (counted as tableRows does with `offset`); returns the row
// count. Values an answer leaves empty keep what the references hold.
std::int64_t readTableRange(Console& console, const char* prompt, float offset,
                            std::int64_t limit, float& start, float& stop,
                            float& step);

// Asks for the length unit code until it is 1 to 4; `code` keeps the
// answer (and what an empty answer leaves).
const LengthUnit& readLengthUnit(Console& console, std::int32_t& code);

}  // namespace ringfocus
