// The one way a fatal fault travels: thrown where it is found (end of input,
// a malformed number, a file that cannot be opened or written) and caught
// only by the program's entry point, which reports it and exits non-zero.
#pragma once

#include <stdexcept>
#include <string>

namespace ringfocus {

class FatalFault : public std::runtime_error {
 public:
  explicit FatalFault(std::string fault, std::string fileName = {})
      : std::runtime_error(fault),
        fault_(std::move(fault)),
        fileName_(std::move(fileName)) {}

  const std::string& fault() const { return fault_; }
  const std::string& fileName() const { return fileName_; }  // may be empty

 private:
  std::string fault_;
  std::string fileName_;
};

}  // namespace ringfocus
