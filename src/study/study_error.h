// The one fault a study can have before it runs: a file, the line in it
// (0 when the fault is not tied to a line) and what is wrong. The program
// prints it as "ringfocus-study: FILE:LINE: what is wrong" and exits 2.
#pragma once

#include <stdexcept>
#include <string>

namespace ringfocus::study {

class StudyError : public std::runtime_error {
 public:
  StudyError(std::string file, long line, std::string what)
      : std::runtime_error(what),
        file_(std::move(file)),
        line_(line),
        what_(std::move(what)) {}

  const std::string& file() const { return file_; }
  long line() const { return line_; }
  const std::string& message() const { return what_; }

  // FILE:LINE: what is wrong (FILE: what is wrong without a line).
  std::string text() const {
    std::string text = file_;
    if (line_ > 0) text.append(":").append(std::to_string(line_));
    text.append(": ").append(what_);
    return text;
  }

 private:
  std::string file_;
  long line_;
  std::string what_;
};

}  // namespace ringfocus::study
