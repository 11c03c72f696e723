// Whole sessions driven in-process: typed answers in, console text, fault
// messages, files and the dialog's final memory out.
#pragma once

#include <string>
#include <vector>

#include "dialog/dialog_memory.h"
#include "io/memory_files.h"

namespace ringfocus::testing {

struct SessionResult {
  int exitStatus = -1;
  std::string console;  // what the display shows (answers echoed)
  std::string errors;   // fatal fault messages
  MemoryFileSystem files;
  DialogMemory memory;  // the design in memory.geometry, .mapping, ...
};

// Runs the program on the answers (lines separated by '\n'); files may be
// prepared beforehand in `files`.
SessionResult runSession(const std::string& answers,
                         std::vector<std::string> arguments = {},
                         MemoryFileSystem files = {});

// The same with the answers typed at a terminal: not echoed, and refused
// answers asked again.
SessionResult runTerminalSession(const std::string& answers,
                                 std::vector<std::string> arguments = {},
                                 MemoryFileSystem files = {});

// Lines of a file written with CR LF ends (the CR LF removed); a final
// fragment without CR LF is returned as a last line.
std::vector<std::string> fileLines(const std::string& content);

// Lines of the console display, split at '\n'.
std::vector<std::string> consoleLines(const std::string& console);

// The value after a label, from every line that starts with it.
std::vector<float> valuesAfter(const std::vector<std::string>& lines,
                               const std::string& label);

// The lines after the `occurrence`th line equal to `heading` (from 0), up to
// the first that is not a row of numbers.
std::vector<std::string> rowsAfter(const std::vector<std::string>& lines,
                                   const std::string& heading,
                                   std::size_t occurrence = 0);

// The numbers of a table row, left to right.
std::vector<float> columns(const std::string& row);

}  // namespace ringfocus::testing
