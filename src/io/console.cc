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

namespace {

// The length of the UTF-8 sequence at the start of `text` and the code
// point it encodes, or 0 when it is not a well-formed one (an overlong
// form, a surrogate, a stray continuation byte, a cut sequence).
std::size_t utf8Sequence(std::string_view text, char32_t& point) {
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t least = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, point = lead & 0x1f, least = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, point = lead & 0x0f, least = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, point = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    point = (point << 6) | (byte(i) & 0x3f);
  }
  if (point < least || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff))
    return 0;
  return length;
}

// The C1 controls and the characters that reorder the text around them.
bool isControlPoint(char32_t c) {
  return (c >= 0x80 && c <= 0x9f) || c == 0x061c || c == 0x200e ||
         c == 0x200f || (c >= 0x202a && c <= 0x202e) ||
         (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::size_t firstMalformedUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t point = 0;
    const std::size_t length = utf8Sequence(text.substr(i), point);
    if (length == 0) return i;
    i += length;
  }
  return std::string_view::npos;
}

std::string withControlsEscaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
        shown += "\\x";
        shown += kHex[byte >> 4];
        shown += kHex[byte & 0xf];
      } else {
        shown += c;
      }
      ++i;
      continue;
    }
    char32_t point = 0;
    const std::size_t length = utf8Sequence(text.substr(i), point);
    if (length == 0) {
      // Not UTF-8: the byte as a number, so the line stays valid UTF-8.
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xf];
      ++i;
    } else if (isControlPoint(point)) {
      shown += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4)
        shown += kHex[(point >> shift) & 0xf];
      i += length;
    } else {
      shown.append(text.substr(i, length));
      i += length;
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
