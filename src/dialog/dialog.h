// What every section of the dialog works with: the design state, the
// console, the open report file, the file system for exports and the
// command-line names for blank file-name answers.
#pragma once

#include "design/design_state.h"
#include "io/answers.h"
#include "io/console.h"
#include "io/line_sink.h"

namespace ringfocus {

// The design state keeps file names as the answers read them.
static_assert(kFileNameLength == kFileNameWidth);

struct Dialog {
  DesignState& state;
  Console& console;
  LineFile& report;
  FileSystem& files;
  FileNameArguments& arguments;
};

}  // namespace ringfocus
