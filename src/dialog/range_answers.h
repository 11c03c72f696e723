// Questions whose answers several sections share the rules of: a table's
// start, stop and step with its row limit, the length unit code, and a
// number that must make sense before it is kept.
#pragma once

#include <cstdint>

#include "design/geometry/solved_geometry.h"
#include "design/input_rules.h"
#include "design/units.h"
#include "io/console.h"

namespace ringfocus {

// Refuses a range that is too long with " At most <limit> rows"
// (refuseAnswer: shown at a terminal, fatal from a file or a pipe).
void refuseTooManyRows(Console& console, std::int64_t limit);

// Asks the prompt for start, stop and step until the range has at most
// `limit` rows (counted as tableRows does with `offset`); returns the row
// count. A range of no rows gets the console line " Note: this range gives
// no rows" after its answer. Values an answer leaves empty keep what the
// references hold.
std::int64_t readTableRange(Console& console, const char* prompt, float offset,
                            std::int64_t limit, float& start, float& stop,
                            float& step);

// Asks for the length unit code until it is 1 to 4; `code` keeps the
// answer (and what an empty answer leaves). Another code is refused with
// kUnitCodeRefusal (refuseAnswer).
const LengthUnit& readLengthUnit(Console& console, std::int32_t& code);

// The message refusing a value (its leading blank included), or nullptr
// when the value is accepted.
using Refusal = const char* (*)(float value);

// Asks the prompt for one number until `refusal` accepts it, and returns
// it. A refused answer changes nothing: each answer starts from `previous`,
// so what an answer leaves empty keeps it. A refusal asks again at a
// terminal and is fatal otherwise (refuseAnswer).
float readAcceptedNumber(Console& console, const char* prompt, float previous,
                         Refusal refusal);

}  // namespace ringfocus
