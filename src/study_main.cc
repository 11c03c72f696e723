// The ringfocus-study program: a family of designs from a study file, its
// grid, its best design and their pictures.
#include <iostream>
#include <string>
#include <vector>

#include "io/program_shell.h"
#include "study/study_program.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  ringfocus::prepareStagingProgram();
  return ringfocus::study::runStudy(
      std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
