// The program's entry point: names and opens the report file, runs the
// design dialog until a focal length of zero or less, and turns a fatal
// fault into its message and a non-zero exit status.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "design/input_rules.h"
#include "dialog/dialog.h"
#include "io/line_sink.h"

namespace ringfocus {

struct ProgramEnvironment {
  std::istream& input;
  std::ostream& output;  // the console display
  std::ostream& errors;  // fatal fault messages
  FileSystem& files;
  std::vector<std::string> arguments;  // after the program name
  bool echoInput = false;              // input is not a terminal
  int tableWorkers = 1;  // threads for long tables (tableWorkers())
};

// Returns the exit status: 0 after "Stop - Program terminated.", 1 after a
// fatal fault, reported as "ringfocus: <fault>[: <file name>]"; a fault of
// answers read from a file or a pipe is followed by a line naming where
// they stood, "ringfocus: input line N "text", answering "question"".
int runProgram(const ProgramEnvironment& environment, DialogMemory& memory);

// The dialog itself; it returns only at the normal end and throws
// FatalFault otherwise.
void DesignDialog(Dialog& dialog);

}  // namespace ringfocus
