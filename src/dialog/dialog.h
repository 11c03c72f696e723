// What every section of the dialog works with: the design state, the
// console, the open report file, the file system for exports and the
// command-line names for blank file-name answers.
#pragma once

#include "design_state.h"
#include "dialog/answers.h"
#include "dialog/console.h"
#include "dialog/line_sink.h"

namespace ringfocus {

struct Dialog {
  DesignState& state;
  Console& console;
  LineFile& report;
  FileSystem& files;
  FileNameArguments& arguments;
};

}  // namespace ringfocus
