// A dialog on scripted answers and in-memory files for the profile output
// tests, with a design whose heights are known exactly: the subreflector is
// the straight line z = 5 - r (extended beyond its two knots), the main
// reflector's parabola has F = 2 and its vertex at radius 0.5.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "design/geometry/solved_geometry.h"
#include "design/profile/spline_table.h"
#include "dialog/dialog.h"
#include "io/memory_files.h"
#include "session.h"

namespace ringfocus {

class ProfileDialogTest : public ::testing::Test {
 protected:
  ProfileDialogTest() {
    SplineTable& line = state.subProfile;
    line.n = 2;
    line.x[0] = 0;
    line.x[1] = 2;
    line.y[0] = 5;
    line.y[1] = 3;
    line.b[0] = line.b[1] = -1;  // the fit of two knots: their secant
    state.subTopHeight = 5;
    state.axisOffset = 0.5f;
    state.focalLength = 2;
    state.mainVertexToFeed = 3;
  }

  // Runs one section on the answers (lines ended by '\n'), from a file
  // (echoed) or typed at a terminal; a fault propagates after the display
  // is kept.
  enum class From { kFile, kTerminal };
  void run(const std::function<void(Dialog&)>& section,
           const std::string& answers, From from = From::kFile) {
    std::istringstream in(answers);
    std::ostringstream out;
    Console console(in, out, from == From::kFile);
    std::unique_ptr<LineFile> report = files.open(kReport);
    FileNameArguments arguments({});
    Dialog dialog{memory, console, *report, files, arguments};
    auto keepDisplay = [&] {
      console.finish();
      shown = out.str();
    };
    try {
      section(dialog);
    } catch (...) {
      keepDisplay();
      throw;
    }
    keepDisplay();
  }

  // A file's lines without their CR LF ends.
  std::vector<std::string> lines(const std::string& name) const {
    const std::string& content = files.content(name);
    EXPECT_TRUE(content.empty() || content.ends_with("\r\n"))
        << "bytes after the last line end";
    return testing::fileLines(content);
  }

  static constexpr const char* kReport = "report.txt";
  DialogMemory memory;
  SolvedGeometry& state = memory.geometry;
  MemoryFileSystem files;
  std::string shown;  // the console display
};

// Lines joined as a file holds them.
inline std::string crlfLines(const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& text : lines) content.append(text).append("\r\n");
  return content;
}

}  // namespace ringfocus
