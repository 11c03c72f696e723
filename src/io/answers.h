// Reading the console's answers: yes/no (NYES), lists of one to three
// numbers, and file names with the command-line fallback. The end of input
// throws FatalFault "end-of-file during read". A number that cannot be read
// is asked again at a terminal; from a file or a pipe it throws
// "list-directed I/O syntax error" or "input conversion error".
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "io/console.h"
#include "io/line_sink.h"

namespace ringfocus {

// Reads one line: 1 when the first yes letter (y Y s S d D j J) comes before
// any no letter (n N) within its first 20 characters, -1 for a no letter
// first, 0 for neither. Throws "end-of-file during read" at end of input.
std::int32_t NYES(Console& console);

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
// otherwise throws FatalFault with the message, its leading blank removed.
void refuseAnswer(Console& console, std::string_view message);

// The command-line arguments that stand in for blank file-name answers, one
// after another.
class FileNameArguments {
 public:
  explicit FileNameArguments(std::vector<std::string> arguments)
      : arguments_(std::move(arguments)) {}
  // The next argument as given, or false when none is left.
  bool next(std::string& argument);

 private:
  std::vector<std::string> arguments_;
  std::size_t used_ = 0;
};

// The console's unit numbers named by the missing-name prompt.
inline constexpr int kReportUnit = 66;
inline constexpr int kExportUnit = 25;

// The width a file name is padded to in the design state.
inline constexpr std::size_t kFileNameWidth = 70;

// A file name as the design state keeps it: whole, blank-padded to at least
// 70 characters.
std::string fileNameText(std::string_view name);

// Reads a file-name answer and returns the name to open it under: the whole
// line with leading and trailing blanks removed. A blank answer takes the
// next argument (trimmed); when none is left, or it is blank, writes "File
// name missing or blank - please enter file name" and asks "UNIT <unit>? "
// until a line that is not blank is typed. Throws "end-of-file during read"
// at end of input.
std::string readFileName(Console& console, FileNameArguments& arguments,
                         int unit);

// Asks `prompt`, reads a file name into `name` and opens the file. At a
// terminal a file that cannot be opened shows its fault (" <fault>: <name>")
// and the name is asked again; otherwise the open's FatalFault is thrown.
std::unique_ptr<LineFile> openAnsweredFile(Console& console,
                                           FileNameArguments& arguments,
                                           FileSystem& files,
                                           std::string_view prompt, int unit,
                                           std::string& name);

// Leading and trailing blanks removed.
std::string trimmedName(std::string_view name);

}  // namespace ringfocus
