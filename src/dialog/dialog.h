// What every section of the dialog works with: its memory and the design's
// geometry in it, the console, the open report file, the file system for
// exports, the command-line names for blank file-name answers and the number of
// worker threads for long tables.
#pragma once

#include "dialog/dialog_memory.h"
#include "io/console.h"
#include "io/file_name_answers.h"
#include "io/line_sink.h"

namespace ringfocus {

struct Dialog {
  Dialog(DialogMemory& memory_, Console& console_, LineFile& report_,
         FileSystem& files_, FileNameArguments& arguments_,
         int tableWorkers_ = 1)
      : memory(memory_),
        geometry(memory_.geometry),
        console(console_),
        report(report_),
        files(files_),
        arguments(arguments_),
        tableWorkers(tableWorkers_) {}

  DialogMemory& memory;
  SolvedGeometry& geometry;  // memory.geometry
  Console& console;
  LineFile& report;
  FileSystem& files;
  FileNameArguments& arguments;
  int tableWorkers = 1;  // 1: every table on the calling thread
};

}  // namespace ringfocus
