#include "session.h"

#include <sstream>

#include "dialog/design_dialog.h"

namespace ringfocus::testing {

SessionResult runSession(const std::string& answers,
                         std::vector<std::string> arguments,
                         MemoryFileSystem files) {
  SessionResult result;
  result.files = std::move(files);
  std::istringstream input(answers);
  std::ostringstream output;
  std::ostringstream errors;
  ProgramEnvironment environment{
      input, output, errors, result.files, std::move(arguments), true};
  result.exitStatus = runProgram(environment, result.state);
  result.console = output.str();
  result.errors = errors.str();
  return result;
}

std::vector<std::string> fileLines(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = content.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(content.substr(start, end - start));
    start = end + 2;
  }
  if (start < content.size()) lines.push_back(content.substr(start));
  return lines;
}

std::vector<std::string> consoleLines(const std::string& console) {
  std::vector<std::string> lines;
  std::istringstream stream(console);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

}  // namespace ringfocus::testing
