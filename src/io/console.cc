#include "io/console.h"

#include <string>

namespace ringfocus {

Console::Console(std::istream& in, std::ostream& out, bool echoInput)
    : in_(in), out_(out), echoInput_(echoInput) {}

// Output is held one line behind: a line leaves the cursor at its end, and
// the next line's placement character decides what comes between.
void Console::place(char control) {
  switch (control) {
    case '0':
      put(atLineStart_ ? "\n" : "\n\n");
      break;
    case '1':
      put(atLineStart_ ? "\f" : "\n\f");
      break;
    case '+':
      if (!atLineStart_) put("\r");
      break;
    default:
      if (!atLineStart_) put("\n");
      break;
  }
  atLineStart_ = false;
}

// Straight to the stream's buffer: a table's rows come by the million, and
// the display has no formatting to apply. A display that fails is not a
// fault of the program; the stream is marked bad as an insertion would.
void Console::put(std::string_view text) {
  std::streambuf* sink = out_.rdbuf();
  const auto size = static_cast<std::streamsize>(text.size());
  if (sink == nullptr || sink->sputn(text.data(), size) != size)
    out_.setstate(std::ios::badbit);
}

void Console::line(std::string_view text) {
  place(text.empty() ? ' ' : text.front());
  if (text.size() > 1) put(text.substr(1));
}

void Console::openLine(std::string_view text) {
  prompt_.assign(text);
  line(prompt_);
}

void Console::repeatPrompt() { line(prompt_); }

namespace {

constexpr char kTooLong[] = "answer longer than 1048576 characters";
// The most of an input line that the place of a fault shows.
constexpr std::size_t kShownLineLength = 60;
static_assert(Console::kMaxAnswerLength == 1048576);

}  // namespace

bool Console::takeLine(std::string& text) {
  text.clear();
  std::streambuf* source = in_.rdbuf();
  bool any = false;
  // Room for the CR of a CR LF and one character more, which tells a line
  // too long; the rest of such a line is read through.
  constexpr std::size_t kKept = kMaxAnswerLength + 2;
  for (;;) {
    int c = source ? source->sbumpc() : std::char_traits<char>::eof();
    if (c == std::char_traits<char>::eof()) break;
    any = true;
    if (c == '\n') break;
    if (text.size() < kKept) text.push_back(static_cast<char>(c));
  }
  if (!any) {
    in_.setstate(std::ios::eofbit);
    return false;
  }
  if (!text.empty() && text.back() == '\r' && text.size() < kKept)
    text.pop_back();
  return true;
}

bool Console::readLine(std::string& text) {
  for (;;) {
    if (files_ != nullptr) files_->flushOpenFiles();
    out_.flush();
    if (!takeLine(text)) {
      inputEnded_ = true;
      return false;
    }
    ++linesRead_;
    lastLine_.assign(text, 0, kShownLineLength + 1);
    const bool tooLong = text.size() > kMaxAnswerLength;
    if (echoInput_) {
      if (tooLong) {
        FatalFault fault(kTooLong);
        locate(fault);
        throw fault;
      }
      put(withControlsEscaped(text));
      put("\n");
    }
    // The key that ends the answer ends the prompt's line.
    atLineStart_ = true;
    if (!tooLong) return true;
    line(std::string(" ") + kTooLong);
    repeatPrompt();
  }
}

void Console::readAnswer(std::string& text) {
  if (readLine(text)) return;
  FatalFault fault("end-of-file during read");
  locate(fault);
  throw fault;
}

std::string Console::answerPlace() const {
  std::string question(prompt_);
  const std::size_t first = question.find_first_not_of(' ');
  const std::size_t last = question.find_last_not_of(' ');
  question = first == std::string::npos
                 ? std::string()
                 : question.substr(first, last - first + 1);
  const std::string answering =
      ", answering \"" + withControlsEscaped(question) + "\"";
  if (inputEnded_)
    return "after input line " + std::to_string(linesRead_) + answering;
  std::string shown = lastLine_;
  if (shown.size() > kShownLineLength)
    shown = shown.substr(0, kShownLineLength - 3) + "...";
  return "input line " + std::to_string(linesRead_) + " \"" +
         withControlsEscaped(shown) + "\"" + answering;
}

void Console::locate(FatalFault& fault) const {
  if (!atTerminal()) fault.setInputPlace(answerPlace());
}

std::string withControlsEscaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xf];
    } else {
      shown += c;
    }
  }
  return shown;
}

void Console::finish() {
  if (!atLineStart_) out_ << '\n';
  atLineStart_ = true;
  out_.flush();
}

std::string escapedFaultText(const FatalFault& fault) {
  std::string text;
  if (!fault.fileName().empty())
    text = withControlsEscaped(fault.fileName()) + ": ";
  return text + withControlsEscaped(fault.fault());
}

}  // namespace ringfocus
