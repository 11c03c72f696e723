// Writes generated sessions as answers files, for replaying them on two
// builds of the program and comparing every byte they write
// (tools/compare_builds.sh). Each session is generated against this build's
// dialog, in-process, and kept as exactly what was typed.
//
// Usage: ringfocus_session_corpus DIR COUNT [SEED] [GARBAGE_SCALE]
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "answer_generator.h"
#include "checked_session.h"

using namespace ringfocus;
using namespace ringfocus::testing;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: " << argv[0] << " DIR COUNT [SEED] [GARBAGE_SCALE]\n";
    return 2;
  }
  const std::string dir = argv[1];
  const int count = std::atoi(argv[2]);
  const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  const double garbage = argc > 4 ? std::atof(argv[4]) : 0.3;
  int written = 0;
  for (std::uint64_t n = 0; written < count && n < 20ull * count; ++n) {
    std::mt19937_64 random(seed * 1000003u + n);
    SessionStyle style = drawStyle(random, garbage);
    style.echoInput = true;  // replayed from a file: input is not a terminal
    TailBuffer display(std::size_t{1} << 28);
    AnswerStream answers(random(), style, display);
    MemoryFileSystem files = preparedFiles();
    runCheckedSession(answers, display, files, {}, true);
    // Sessions too long to keep are skipped; the rest replay as typed.
    if (answers.typed().empty()) continue;
    char name[32];
    std::snprintf(name, sizeof name, "/session-%04d.txt", written++);
    std::ofstream(dir + name, std::ios::binary) << answers.typed();
  }
  std::cout << written << " sessions in " << dir << "\n";
  return written == count ? 0 : 1;
}
