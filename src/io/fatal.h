// The one way a fatal fault travels: thrown where it is found (end of input,
// a malformed number, a file that cannot be opened or written) and caught
// only by the program's entry point, which reports it and exits non-zero.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace ringfocus {

class FatalFault : public std::runtime_error {
 public:
  explicit FatalFault(std::string fault, std::string fileName = {})
      : std::runtime_error(fault),
        fault_(std::move(fault)),
        fileName_(std::move(fileName)) {}

  const std::string& fault() const { return fault_; }
  const std::string& fileName() const { return fileName_; }  // may be empty

  // Where in a script's answers the fault was met (the console's
  // answerPlace()), or empty: set for faults of answers read from a file or
  // a pipe, reported on a line of its own after the fault.
  const std::string& inputPlace() const { return inputPlace_; }
  void setInputPlace(std::string place) { inputPlace_ = std::move(place); }

 private:
  std::string fault_;
  std::string fileName_;
  std::string inputPlace_;
};

// A file that could not be opened, with the system's error number, for a
// program that words the reason itself.
class OpenFault : public FatalFault {
 public:
  OpenFault(std::string fault, std::string fileName, int error)
      : FatalFault(std::move(fault), std::move(fileName)), error_(error) {}
  int error() const { return error_; }

 private:
  int error_;
};

// A line beyond a reader's bound on line length (the fault reads "file too
// large"), for a reader that reports it with the line's number.
class LineTooLong : public FatalFault {
 public:
  using FatalFault::FatalFault;
};

}  // namespace ringfocus
