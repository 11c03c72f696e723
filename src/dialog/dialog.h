// What every section of the dialog works with: the design state, the
// console, the open report file, the file system for exports, the
// command-line names for blank file-name answers and the number of worker
// threads for long tables.
#pragma once

#include "design/design_state.h"
#include "io/console.h"
#include "io/file_name_answers.h"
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
  int tableWorkers = 1;  // 1: every table on the calling thread
};

}  // namespace ringfocus
