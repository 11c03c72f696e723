// The ringfocus program: binds the terminal and the disk to the dialog.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialog/command_line.h"
#include "dialog/design_dialog.h"
#include "dialog/dialog_memory.h"
#include "io/disk_files.h"
#include "io/program_shell.h"
#include "workers/table_workers.h"

namespace {

// The dialog keeps its documented status 1 for every fault.
const ringfocus::ProgramShell kShell{"ringfocus", 1, ringfocus::helpText()};

}  // namespace

int main(int argc, char** argv) {
  // Has to run before the first input or output on the standard streams; from here on std::cout
  // buffers apart from C stdio, so a printf mixed in could appear out of order.
  std::ios::sync_with_stdio(false);
  ringfocus::CommandLine commandLine = ringfocus::parseCommandLine(
      std::vector<std::string>(argv + 1, argv + argc));
  switch (commandLine.request) {
    case ringfocus::CommandLineRequest::kHelp:
      return ringfocus::writeProgramText(kShell, ringfocus::helpText(),
                                         std::cout, std::cerr);
    case ringfocus::CommandLineRequest::kVersion:
      return ringfocus::writeProgramText(kShell, ringfocus::versionText(),
                                         std::cout, std::cerr);
    case ringfocus::CommandLineRequest::kRunDialog:
      break;
  }
  ringfocus::DiskFileSystem files;
  // The values are matched by position, so their order has to follow the members of
  // ProgramEnvironment. The isatty test gives true when standard input is a pipe or a file, as in
  // "ringfocus < answers", and false at a terminal.
  ringfocus::ProgramEnvironment environment{
      std::cin,
      std::cout,
      std::cerr,
      files,
      std::move(commandLine.fileNames),
      ::isatty(0) == 0,
      ringfocus::tableWorkersFromEnvironment(std::cerr)};
  // Held on the heap rather than in main's stack frame, and freed only after runProgram has
  // returned its status.
  auto memory = std::make_unique<ringfocus::DialogMemory>();
  return ringfocus::runProgram(environment, *memory);
}
