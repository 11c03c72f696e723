#include "io/number_answers.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/fatal.h"

namespace ringfocus {

namespace {

constexpr std::size_t kYesNoWidth = 20;
constexpr std::string_view kYesLetters = "yYsSdDjJ";
constexpr std::string_view kNoLetters = "nN";
constexpr char kSyntaxError[] = "list-directed I/O syntax error";
constexpr char kConversionError[] = "input conversion error";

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

// An answer the rules refuse: the fault it states when the program ends
// on it, and whether the value was meant for an integer.
struct Refusal {
  const char* fault;
  bool integerSlot;
};

// text has Shape::kInteger.
std::int32_t toInteger(std::string_view text) {
  const bool negative = text.front() == '-';
  if (isSign(text.front())) text.remove_prefix(1);
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;  // |INT32_MIN|
  std::int64_t magnitude = 0;
  for (char c : text) {
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > kLimit) throw Refusal{kConversionError, true};
  }
  if (!negative && magnitude == kLimit) throw Refusal{kConversionError, true};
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

// A value read for one slot, held until the whole answer is accepted.
struct Staged {
  bool filled = false;
  float real = 0;
  std::int32_t integer = 0;
};

bool isIntegerSlot(const NumberSlot& slot) {
  return std::holds_alternative<std::int32_t*>(slot);
}

void stage(const NumberSlot& slot, Staged& value, std::string_view text) {
  const Shape shape = shapeOf(text);
  if (shape == Shape::kMalformed)
    throw Refusal{kSyntaxError, isIntegerSlot(slot)};
  if (!isIntegerSlot(slot)) {
    value.real = toReal(text);
  } else {
    if (shape != Shape::kInteger) throw Refusal{kConversionError, true};
    value.integer = toInteger(text);
  }
  value.filled = true;
}

// The repeat count of "r*": a positive integer, saturated (only as many
// slots as are left are ever filled).
std::size_t repeatCount(std::string_view text, bool integerSlot) {
  const Refusal refusal{kSyntaxError, integerSlot};
  if (text.empty()) throw refusal;
  constexpr std::size_t kSaturated = 1u << 30;
  std::size_t count = 0;
  for (char c : text) {
    if (!isDigit(c)) throw refusal;
    const std::size_t digit = static_cast<std::size_t>(c - '0');
    count = std::min(kSaturated, count * 10 + digit);
  }
  if (count == 0) throw refusal;
  return count;
}

// The slots of one answer and the values staged for them so far.
class StagedAnswer {
 public:
  explicit StagedAnswer(std::initializer_list<NumberSlot> slots)
      : slots_(slots), values_(slots.size()) {}

  bool full() const { return next_ == slots_.size(); }
  void skip() { ++next_; }  // an empty value

  // Stages one item ("v", "r*v" or "r*") from the next slot on.
  void add(std::string_view item) {
    std::size_t count = 1;
    const std::size_t star = item.find('*');
    if (star != std::string_view::npos) {
      count = repeatCount(item.substr(0, star), isIntegerSlot(slot()));
      item.remove_prefix(star + 1);
      if (item.empty()) {
        next_ += std::min(count, slots_.size() - next_);
        return;
      }
    }
    for (; count > 0 && !full(); --count, ++next_)
      stage(slot(), values_[next_], item);
  }

  // Stores every staged value; the slots left empty keep theirs.
  void commit() const {
    for (std::size_t i = 0; i < values_.size(); ++i) {
      if (!values_[i].filled) continue;
      const NumberSlot& target = slots_.begin()[i];
      if (float* const* real = std::get_if<float*>(&target))
        **real = values_[i].real;
      else
        *std::get<std::int32_t*>(target) = values_[i].integer;
    }
  }

 private:
  const NumberSlot& slot() const { return slots_.begin()[next_]; }

  std::initializer_list<NumberSlot> slots_;
  std::vector<Staged> values_;
  std::size_t next_ = 0;
};

// Reads one answer's lines into `answer` until it is full or ends early;
// throws Refusal on the first value the rules refuse. At a terminal a blank
// line before anything of the answer shows the prompt again.
void stageAnswer(Console& console, StagedAnswer& answer) {
  std::string line;
  // True at the start of the answer and after a comma: a comma here stands
  // for an empty value. Blanks and line ends leave it as it is.
  bool emptyValueAhead = true;
  bool started = false;
  while (!answer.full()) {
    console.readAnswer(line);
    std::size_t pos = 0;
    while (!answer.full()) {
      while (pos < line.size() && isBlank(line[pos])) ++pos;
      if (pos == line.size()) break;  // the answer goes on in the next line
      started = true;
      if (line[pos] == '/') return;
      if (line[pos] == ',') {
        if (emptyValueAhead) answer.skip();
        emptyValueAhead = true;
        ++pos;
        continue;
      }
      const std::size_t start = pos;
      while (pos < line.size() && !endsValue(line[pos])) ++pos;
      answer.add(std::string_view(line).substr(start, pos - start));
      emptyValueAhead = false;
    }
    if (!started && console.atTerminal()) console.repeatPrompt();
  }
}

// A console message as a fault text: " Enter 1 to 4" reads "Enter 1 to 4".
std::string withoutOuterBlanks(std::string_view message) {
  const std::size_t first = message.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = message.find_last_not_of(' ');
  return std::string(message.substr(first, last - first + 1));
}

}  // namespace

std::int32_t readYesNo(Console& console) {
  std::string line;
  console.readAnswer(line);
  const std::size_t width = std::min(line.size(), kYesNoWidth);
  for (std::size_t i = 0; i < width; ++i) {
    if (kYesLetters.find(line[i]) != std::string_view::npos) return 1;
    if (kNoLetters.find(line[i]) != std::string_view::npos) return -1;
  }
  return 0;
}

void readNumbers(Console& console, std::initializer_list<NumberSlot> slots) {
  // An answer with nothing to fill still takes its line.
  if (slots.size() == 0) {
    std::string line;
    console.readAnswer(line);
    return;
  }
  for (;;) {
    StagedAnswer answer(slots);
    try {
      stageAnswer(console, answer);
      answer.commit();
      return;
    } catch (const Refusal& refusal) {
      if (!console.atTerminal()) {
        FatalFault fault(refusal.fault);
        console.locate(fault);
        throw fault;
      }
      console.line(refusal.integerSlot ? " Enter a whole number"
                                       : " Enter a number");
      console.repeatPrompt();
    }
  }
}

void refuseAnswer(Console& console, std::string_view message) {
  if (!console.atTerminal()) {
    FatalFault fault(withoutOuterBlanks(message));
    console.locate(fault);
    throw fault;
  }
  console.line(message);
}

}  // namespace ringfocus
