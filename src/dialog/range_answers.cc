/*
 * Repeats a question until its answer passes a check. Each loop ends by returning an accepted
 * value, or by a refusal that is fatal because the input is not a terminal.
 */
#include "dialog/range_answers.h"

#include <string>

#include "design/table_range.h"
#include "io/number_answers.h"

namespace ringfocus {

void refuseTooManyRows(Console& console, std::int64_t limit) {
  refuseAnswer(console, " At most " + std::to_string(limit) + " rows");
}

std::int64_t readTableRange(Console& console, const char* prompt, float offset,
                            std::int64_t limit, float& start, float& stop,
                            float& step) {
  for (;;) {
    console.openLine(prompt);
    readNumbers(console, {&start, &stop, &step});
    const std::int64_t rows = tableRows(start, stop, step, offset);
    // An empty table keeps its heading in the files; only the console
    // says why no row follows.
    if (rows == 0) console.line(" Note: this range gives no rows");
    // Zero rows pass this test, so an empty range is returned, not asked again. For -3e38 to 3e38
    // by 1, tableRows gives one more than kMaxTableRows, which is refused.
    if (rows <= limit) return rows;
    refuseTooManyRows(console, limit);
  }
}

float readAcceptedNumber(Console& console, const char* prompt, float previous,
                         Refusal refusal) {
  for (;;) {
    console.openLine(prompt);
    float value = previous;
    readNumbers(console, {&value});
    const char* message = refusal(value);
    if (message == nullptr) return value;
    refuseAnswer(console, message);
  }
}

const LengthUnit& readLengthUnit(Console& console, std::int32_t& code) {
  for (;;) {
    console.openLine(" Enter length units: 1 in., 2 ft., 3 mm, 4 m ");
    // The answer goes straight into code, so even a refused one replaces the earlier value.
    readNumbers(console, {&code});
    if (const LengthUnit* unit = lengthUnit(code)) return *unit;
    refuseAnswer(console, kUnitCodeRefusal);
  }
}

}  // namespace ringfocus
