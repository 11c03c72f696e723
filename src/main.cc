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
#include "workers/table_workers.h"

namespace {

// Writes --help or --version; a write that fails (a full disk, a closed
// pipe) is a fault.
int printText(std::string_view text) {
  std::cout << text << std::flush;
  if (std::cout) return 0;
  std::cerr << "ringfocus: write failure: standard output" << std::endl;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  ringfocus::CommandLine commandLine = ringfocus::parseCommandLine(
      std::vector<std::string>(argv + 1, argv + argc));
  switch (commandLine.request) {
    case ringfocus::CommandLineRequest::kHelp:
      return printText(ringfocus::helpText());
    case ringfocus::CommandLineRequest::kVersion:
      return printText(ringfocus::versionText());
    case ringfocus::CommandLineRequest::kRunDialog:
      break;
  }
  ringfocus::DiskFileSystem files;
  ringfocus::ProgramEnvironment environment{
      std::cin,
      std::cout,
      std::cerr,
      files,
      std::move(commandLine.fileNames),
      ::isatty(0) == 0,
      ringfocus::tableWorkers(std::getenv("RINGFOCUS_THREADS"), std::cerr)};
  auto memory = std::make_unique<ringfocus::DialogMemory>();
  return ringfocus::runProgram(environment, *memory);
}
