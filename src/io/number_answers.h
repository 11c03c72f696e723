// Reading the console's answers to questions: yes/no (readYesNo) and lists of
// one to three list-directed numbers. The end of input throws FatalFault
// "end-of-file during read". A number that cannot be read is asked again at a
// terminal; from a file or a pipe it throws "list-directed I/O syntax error"
// or "input conversion error".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <variant>

#include "io/console.h"

namespace ringfocus {

// Reads one line: 1 when the first yes letter (y Y s S d D j J) comes before
// any no letter (n N) within its first 20 characters, -1 for a no letter
// first, 0 for neither. Throws "end-of-file during read" at end of input.
std::int32_t readYesNo(Console& console);

// One destination of a numeric answer; an answer that leaves it empty
// (slash, empty value, r*) keeps its value.
using NumberSlot = std::variant<float*, std::int32_t*>;

// Reads values into the slots in order, over as many lines as needed (blank
// lines are passed over; at a terminal a blank line before the answer's
// first value shows the prompt again), then drops the rest of the line it
// stopped in.
// Values are separated by blanks, tabs, a comma (blanks around it included)
// or line ends; a value is [sign] digits [. digits] [E|D [sign] digits]
// with at least one digit. ",," and a leading comma leave a slot empty, r*v
// is v r times, r* is r empty values, and a slash ends the answer. Reals
// round correctly to float (out of range gives inf or zero); an integer
// slot takes only 32-bit integers. Faults: "list-directed I/O syntax error"
// for a malformed value, "input conversion error" for a real or too large
// a number in an integer slot, "end-of-file during read" at end of input.
// The whole answer is read before any slot is written: a refused answer
// changes nothing. At a terminal a refused answer shows " Enter a number"
// (" Enter a whole number" for an integer slot) and the prompt again, and
// is read anew; otherwise its fault is thrown.
void readNumbers(Console& console, std::initializer_list<NumberSlot> slots);

// Refuses an answer that reads well but that the question cannot use: at a
// terminal shows `message` as a console line, and the caller asks again;
// otherwise throws FatalFault with the message, its leading blank removed,
// and the answers' place. Every fault of a scripted answer carries that
// place (Console::locate).
void refuseAnswer(Console& console, std::string_view message);

}  // namespace ringfocus
