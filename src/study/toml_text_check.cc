#include "study/toml_text_check.h"

namespace ringfocus::study {
namespace {

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  long run() {
    if (at("\xEF\xBB\xBF")) i_ = 3;  // a byte-order mark the parser takes
    while (i_ < text_.size()) {
      const char c = text_[i_];
      if (c == '#') {
        skipComment();
      } else if (c == '"' || c == '\'') {
        skipString(c);
      } else if (static_cast<unsigned char>(c) > 127) {
        return line_;
      } else {
        step();
      }
    }
    return 0;
  }

 private:
  bool at(std::string_view s) const { return text_.substr(i_, s.size()) == s; }
  void step() {
    if (text_[i_] == '\n') ++line_;
    ++i_;
  }
  void skipComment() {
    while (i_ < text_.size() && text_[i_] != '\n') ++i_;
  }
  void skipString(char quote) {
    const std::string_view triple = quote == '"' ? "\"\"\"" : "'''";
    const bool multiLine = at(triple);
    i_ += multiLine ? 3 : 1;
    while (i_ < text_.size()) {
      if (quote == '"' && text_[i_] == '\\') {
        step();
        if (i_ < text_.size()) step();  // the escaped character
      } else if (multiLine && at(triple)) {
        i_ += 3;
        // Up to two quotes more belong to the string's content.
        for (int k = 0; k < 2 && i_ < text_.size() && text_[i_] == quote; ++k)
          ++i_;
        return;
      } else if (!multiLine && text_[i_] == quote) {
        ++i_;
        return;
      } else if (!multiLine && text_[i_] == '\n') {
        return;
      } else {
        step();
      }
    }
  }

  std::string_view text_;
  std::size_t i_ = 0;
  long line_ = 1;
};

}  // namespace

long strayNonAsciiLine(std::string_view text) { return Scanner(text).run(); }

}  // namespace ringfocus::study
