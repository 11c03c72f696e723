#include "io/answers.h"

#include <algorithm>
#include <cstdlib>

#include "io/fatal.h"

namespace ringfocus {

namespace {

constexpr std::size_t kYesNoWidth = 20;
constexpr std::string_view kYesLetters = "yYsSdDjJ";
constexpr std::string_view kNoLetters = "nN";
constexpr char kEndOfInput[] = "end-of-file during read";
constexpr char kSyntaxError[] = "list-directed I/O syntax error";
constexpr char kConversionError[] = "input conversion error";

void readAnswerLine(Console& console, std::string& line) {
  if (!console.readLine(line)) throw FatalFault(kEndOfInput);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool endsValue(char c) { return isBlank(c) || c == ',' || c == '/'; }
bool isSign(char c) { return c == '+' || c == '-'; }
bool isExponentLetter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// What a value's text is: an integer, a real (decimal point or exponent),
// or not a number this program reads. Only E and D exponents with their
// letter count; everything else a reader might guess at (Q, "1.0+5", hex,
// NaN, Inf) is refused before it can reach strtof.
enum class Shape { kMalformed, kInteger, kReal };

Shape shapeOf(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && isSign(text[i])) ++i;
  std::size_t digits = 0;
  bool real = false;
  for (; i < n && isDigit(text[i]); ++i) ++digits;
  if (i < n && text[i] == '.') {
    real = true;
    for (++i; i < n && isDigit(text[i]); ++i) ++digits;
  }
  if (digits == 0) return Shape::kMalformed;
  if (i < n && isExponentLetter(text[i])) {
    real = true;
    ++i;
    if (i < n && isSign(text[i])) ++i;
    const std::size_t exponentStart = i;
    while (i < n && isDigit(text[i])) ++i;
    if (i == exponentStart) return Shape::kMalformed;
  }
  if (i != n) return Shape::kMalformed;
  return real ? Shape::kReal : Shape::kInteger;
}

// text has Shape::kInteger.
std::int32_t toInteger(std::string_view text) {
  const bool negative = text.front() == '-';
  if (isSign(text.front())) text.remove_prefix(1);
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;  // |INT32_MIN|
  std::int64_t magnitude = 0;
  for (char c : text) {
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > kLimit) throw FatalFault(kConversionError);
  }
  if (!negative && magnitude == kLimit) throw FatalFault(kConversionError);
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// text has Shape::kInteger or Shape::kReal. strtof rounds correctly and
// gives inf or zero out of range; it reads only E exponents and the C
// locale's point, which the program never changes.
float toReal(std::string_view text) {
  std::string copy(text);
  std::replace(copy.begin(), copy.end(), 'D', 'E');
  std::replace(copy.begin(), copy.end(), 'd', 'E');
  return std::strtof(copy.c_str(), nullptr);
}

void store(const NumberSlot& slot, std::string_view text) {
  const Shape shape = shapeOf(text);
  if (shape == Shape::kMalformed) throw FatalFault(kSyntaxError);
  if (float* const* real = std::get_if<float*>(&slot)) {
    **real = toReal(text);
  } else {
    if (shape != Shape::kInteger) throw FatalFault(kConversionError);
    *std::get<std::int32_t*>(slot) = toInteger(text);
  }
}

// The repeat count of "r*": a positive integer, saturated (only as many
// slots as are left are ever filled).
std::size_t repeatCount(std::string_view text) {
  if (text.empty()) throw FatalFault(kSyntaxError);
  constexpr std::size_t kSaturated = 1u << 30;
  std::size_t count = 0;
  for (char c : text) {
    if (!isDigit(c)) throw FatalFault(kSyntaxError);
    const std::size_t digit = static_cast<std::size_t>(c - '0');
    count = std::min(kSaturated, count * 10 + digit);
  }
  if (count == 0) throw FatalFault(kSyntaxError);
  return count;
}

// Fills slots from *next on with one item ("v", "r*v" or "r*"); returns the
// slot after the last one it filled or left empty.
const NumberSlot* fillSlots(const NumberSlot* next, const NumberSlot* end,
                            std::string_view item) {
  std::size_t count = 1;
  const std::size_t star = item.find('*');
  if (star != std::string_view::npos) {
    count = repeatCount(item.substr(0, star));
    item.remove_prefix(star + 1);
    if (item.empty()) {
      return next + std::min(count, static_cast<std::size_t>(end - next));
    }
  }
  for (; count > 0 && next != end; --count, ++next) store(*next, item);
  return next;
}

std::string trimmedField(std::string_view text) {
  return trimmedName(text.substr(0, std::min(text.size(), kFileNameWidth)));
}

}  // namespace

std::int32_t NYES(Console& console) {
  std::string line;
  readAnswerLine(console, line);
  const std::size_t width = std::min(line.size(), kYesNoWidth);
  for (std::size_t i = 0; i < width; ++i) {
    if (kYesLetters.find(line[i]) != std::string_view::npos) return 1;
    if (kNoLetters.find(line[i]) != std::string_view::npos) return -1;
  }
  return 0;
}

void readNumbers(Console& console, std::initializer_list<NumberSlot> slots) {
  const NumberSlot* next = slots.begin();
  const NumberSlot* const end = slots.end();
  std::string line;
  // An answer with nothing to fill still takes its line.
  if (next == end) readAnswerLine(console, line);
  // True at the start of the answer and after a comma: a comma here stands
  // for an empty value. Blanks and line ends leave it as it is.
  bool emptyValueAhead = true;
  while (next != end) {
    readAnswerLine(console, line);
    std::size_t pos = 0;
    while (next != end) {
      while (pos < line.size() && isBlank(line[pos])) ++pos;
      if (pos == line.size()) break;  // the answer goes on in the next line
      if (line[pos] == '/') return;
      if (line[pos] == ',') {
        if (emptyValueAhead) ++next;
        emptyValueAhead = true;
        ++pos;
        continue;
      }
      const std::size_t start = pos;
      while (pos < line.size() && !endsValue(line[pos])) ++pos;
      next = fillSlots(next, end,
                       std::string_view(line).substr(start, pos - start));
      emptyValueAhead = false;
    }
  }
}

bool FileNameArguments::next(std::string& argument) {
  if (used_ >= arguments_.size()) return false;
  argument = arguments_[used_++];
  return true;
}

std::string readFileName(Console& console, FileNameArguments& arguments,
                         int unit) {
  std::string line;
  readAnswerLine(console, line);
  std::string name = trimmedField(line);
  if (!name.empty()) return name;
  if (arguments.next(line)) name = trimmedField(line);
  const std::string prompt = " UNIT " + std::to_string(unit) + "? ";
  while (name.empty()) {
    console.line(" File name missing or blank - please enter file name");
    console.openLine(prompt);
    readAnswerLine(console, line);
    name = trimmedField(line);
  }
  return name;
}

std::string fileNameText(std::string_view name) {
  std::string text(name.substr(0, std::min(name.size(), kFileNameWidth)));
  text.resize(kFileNameWidth, ' ');
  return text;
}

std::string trimmedName(std::string_view name) {
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = name.find_last_not_of(' ');
  return std::string(name.substr(first, last - first + 1));
}

}  // namespace ringfocus
