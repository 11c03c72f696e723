// A console on a fixed input script for the answer readers' tests.
#pragma once

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "io/console.h"
#include "io/fatal.h"

namespace ringfocus {

// Where a script's answers come from: typed at a terminal (not echoed,
// refused numbers asked again) or read from a file (echoed, refusals fatal).
enum class From { kTerminal, kFile };

// A console on a fixed input script, keeping what it displays and what the
// answer left unread for the next question.
class ScriptedConsole {
 public:
  explicit ScriptedConsole(std::string_view input, From from = From::kTerminal)
      : in_(std::string(input)),
        console_(in_, out_, /*echoInput=*/from == From::kFile) {}

  Console& console() { return console_; }
  std::string shown() const { return out_.str(); }
  std::string unread() {
    return std::string(std::istreambuf_iterator<char>(in_), {});
  }

 private:
  std::istringstream in_;
  std::ostringstream out_;
  Console console_;
};

// The fault text thrown by `read`, or "" when it returns.
template <typename Read>
std::string faultOf(Read read) {
  try {
    read();
  } catch (const FatalFault& fault) {
    EXPECT_EQ(fault.fileName(), "");  // read faults name no file
    return fault.fault();
  }
  return "";
}

}  // namespace ringfocus
