// The ringfocus program: binds the terminal and the disk to the dialog.
#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "dialog/design_dialog.h"
#include "io/disk_files.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  ringfocus::DiskFileSystem files;
  ringfocus::ProgramEnvironment environment{
      std::cin,
      std::cout,
      std::cerr,
      files,
      std::vector<std::string>(argv + 1, argv + argc),
      ::isatty(0) == 0};
  auto state = std::make_unique<ringfocus::DesignState>();
  return ringfocus::runProgram(environment, *state);
}
