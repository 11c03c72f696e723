// File-name answers: the whole answer line trimmed, the command-line names
// that stand in for blank answers, the missing-name prompt and the open that
// asks again at a terminal.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/console.h"
#include "io/line_sink.h"

namespace ringfocus {

// The command-line arguments that stand in for blank file-name answers, one
// after another.
class FileNameArguments {
 public:
  explicit FileNameArguments(std::vector<std::string> arguments)
      : arguments_(std::move(arguments)) {}
  // The next argument as given, or false when none is left.
  bool next(std::string& argument);

 private:
  std::vector<std::string> arguments_;
  std::size_t used_ = 0;
};

// The console's unit numbers named by the missing-name prompt.
inline constexpr int kReportUnit = 66;
inline constexpr int kExportUnit = 25;

// The width a file name is padded to in the dialog's memory.
inline constexpr std::size_t kFileNameWidth = 70;

// A file name as the dialog's memory keeps it: whole, blank-padded to at least
// 70 characters.
std::string fileNameText(std::string_view name);

// Reads a file-name answer and returns the name to open it under: the whole
// line with leading and trailing blanks removed. A blank answer takes the
// next argument (trimmed); when none is left, or it is blank, writes "File
// name missing or blank - please enter file name" and asks "UNIT <unit>? "
// until a line that is not blank is typed. Throws "end-of-file during read"
// at end of input.
std::string readFileName(Console& console, FileNameArguments& arguments,
                         int unit);

// Asks `prompt`, reads a file name into `name` and opens the file. At a
// terminal a file that cannot be opened shows its fault (" <fault>: <name>")
// and the name is asked again; otherwise the open's FatalFault is thrown.
std::unique_ptr<LineFile> openAnsweredFile(Console& console,
                                           FileNameArguments& arguments,
                                           FileSystem& files,
                                           std::string_view prompt, int unit,
                                           std::string& name);

// Leading and trailing blanks removed.
std::string trimmedName(std::string_view name);

}  // namespace ringfocus
