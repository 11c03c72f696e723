// The ringfocus-view program: a page of figures, SVG, CSV and JSON from a
// report of the ringfocus dialog.
#include <iostream>
#include <string>
#include <vector>

#include "io/program_shell.h"
#include "view/view_program.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  ringfocus::prepareStagingProgram();
  return ringfocus::view::runViewer(
      std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
