// Lines kept in memory to be written later: a worker renders a block of
// table rows into one, and the writing thread hands them to the console and
// the files. Cleared blocks keep their storage.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "io/line_sink.h"

namespace ringfocus {

class LineBlock : public LineSink {
 public:
  void line(std::string_view text) override {
    text_.append(text);
    ends_.push_back(text_.size());
  }

  void clear() {
    text_.clear();
    ends_.clear();
  }
  std::size_t size() const { return ends_.size(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
  }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
};

}  // namespace ringfocus
