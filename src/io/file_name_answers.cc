/*
 * Looks for a name first in the typed line, then in one command-line argument, then in repeated
 * prompts, trimming it wherever it comes from. openAnsweredFile wraps this in a loop around the
 * open. The FileNameArguments position lasts between calls, so the order of the questions decides
 * which argument serves which.
 */
#include "io/file_name_answers.h"

#include "io/fatal.h"

namespace ringfocus {

bool FileNameArguments::next(std::string& argument) {
  if (used_ >= arguments_.size()) return false;
  argument = arguments_[used_++];
  return true;
}

std::string readFileName(Console& console, FileNameArguments& arguments,
                         int unit) {
  std::string line;
  console.readAnswer(line);
  std::string name = trimmedName(line);
  if (!name.empty()) return name;
  // Uses up at most one argument per call, even a blank one; blank lines typed in the loop below
  // take no more.
  if (arguments.next(line)) name = trimmedName(line);
  const std::string prompt = " UNIT " + std::to_string(unit) + "? ";
  while (name.empty()) {
    console.line(" File name missing or blank - please enter file name");
    console.openLine(prompt);
    console.readAnswer(line);
    name = trimmedName(line);
  }
  return name;
}

std::unique_ptr<LineFile> openAnsweredFile(Console& console,
                                           FileNameArguments& arguments,
                                           FileSystem& files,
                                           std::string_view prompt, int unit,
                                           std::string& name) {
  for (;;) {
    console.openLine(prompt);
    // Set before the open, so after a failed open the caller still has the name that was tried.
    name = readFileName(console, arguments, unit);
    try {
      return files.open(name);
    } catch (FatalFault& fault) {
      if (!console.atTerminal()) {
        console.locate(fault);
        throw;
      }
      console.line(" " + fault.fault() + ": " + fault.fileName());
    }
  }
}

std::string fileNameText(std::string_view name) {
  std::string text(name);
  // Resizing without this test would cut a 75-character name to 70.
  if (text.size() < kFileNameWidth) text.resize(kFileNameWidth, ' ');
  return text;
}

std::string trimmedName(std::string_view name) {
  const std::size_t first = name.find_first_not_of(' ');
  // With no non-blank character, first is npos and substr would throw.
  if (first == std::string_view::npos) return {};
  const std::size_t last = name.find_last_not_of(' ');
  return std::string(name.substr(first, last - first + 1));
}

}  // namespace ringfocus
