// The profile writers on a design solved without a dialog, against the
// typical example's committed export files.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "design/geometry/design_solution.h"
#include "design/units.h"
#include "io/memory_files.h"
#include "report/champ_spline.h"
#include "report/ticra_table.h"

namespace ringfocus {
namespace {

std::string exampleFile(const std::string& name) {
  std::ifstream in(std::string(RINGFOCUS_SOURCE_DIR) + "/examples/" + name,
                   std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// The typical example's design: F 8, D 20, Ds 3, f/D 0.6.
const SolvedGeometry& typicalDesign() {
  static const SolvedGeometry kDesign = [] {
    SolvedGeometry design;
    EXPECT_TRUE(solveInputs(design, {8, 20, 3, 0.6f}));
    return design;
  }();
  return kDesign;
}

using Writer = void (*)(LineSink& sink, const PointRange& range,
                        const SolvedGeometry& design);

// A CHAMP writer labelled in metres, as the example answers its unit.
template <void (*Write)(LineSink&, const PointRange&, const SolvedGeometry&,
                        const LengthUnit&)>
void inMetres(LineSink& sink, const PointRange& range,
              const SolvedGeometry& design) {
  Write(sink, range, design, *lengthUnit(4));
}

struct ExampleCase {
  const char* file;
  Writer write;
  float start, stop;  // the example's answers
  int count;
};

// The ranges and unit are those examples/typical.txt answers.
const ExampleCase kExampleCases[] = {
    {"typical-sub-ticra.txt", writeTicraSubreflector, 0, 3, 7},
    {"typical-sub-champ.txt", inMetres<writeChampSubreflector>, 0, 3, 7},
    {"typical-main-ticra.txt", writeTicraMainReflector, 3, 20, 9},
    {"typical-main-champ.txt", inMetres<writeChampMainReflector>, 3, 20, 9},
};

TEST(ProfileWritersTest, TypicalDesignWritesTheExampleFilesByteForByte) {
  for (const ExampleCase& test : kExampleCases) {
    SCOPED_TRACE(test.file);
    const std::string expected = exampleFile(test.file);
    ASSERT_FALSE(expected.empty());
    MemoryFileSystem files;
    std::unique_ptr<LineFile> file = files.open("out.txt");
    test.write(*file, pointRange(test.start, test.stop, test.count),
               typicalDesign());
    file->close();
    EXPECT_EQ(files.content("out.txt"), expected);
  }
}

}  // namespace
}  // namespace ringfocus
