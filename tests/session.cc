/*
 * Runs the whole program in-process on a string of answers and gathers what it leaves behind into
 * one result; the two public runners differ only in whether input is echoed. The other functions
 * are text readers meant to be chained: split text into lines, pick lines by label or heading,
 * then turn a row into floats.
 */
#include "session.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "dialog/design_dialog.h"

namespace ringfocus::testing {

namespace {

SessionResult runWith(const std::string& answers,
                      std::vector<std::string> arguments,
                      MemoryFileSystem files, bool echoInput) {
  SessionResult result;
  result.files = std::move(files);
  std::istringstream input(answers);
  std::ostringstream output;
  std::ostringstream errors;
  // The prepared files must already be in the result here, since the run works on the result's own
  // files and memory.
  ProgramEnvironment environment{
      input, output, errors, result.files, std::move(arguments), echoInput};
  result.exitStatus = runProgram(environment, result.memory);
  result.console = output.str();
  result.errors = errors.str();
  return result;
}

}  // namespace

SessionResult runSession(const std::string& answers,
                         std::vector<std::string> arguments,
                         MemoryFileSystem files) {
  return runWith(answers, std::move(arguments), std::move(files), true);
}

SessionResult runTerminalSession(const std::string& answers,
                                 std::vector<std::string> arguments,
                                 MemoryFileSystem files) {
  return runWith(answers, std::move(arguments), std::move(files), false);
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
  // "a\r\nb" gives "a" and "b", while "a\r\n" gives only "a", with no empty line after it.
  if (start < content.size()) lines.push_back(content.substr(start));
  return lines;
}

std::vector<std::string> consoleLines(const std::string& console) {
  std::vector<std::string> lines;
  std::istringstream stream(console);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The value after a label, from every line that starts with it.
std::vector<float> valuesAfter(const std::vector<std::string>& lines,
                               const std::string& label) {
  std::vector<float> values;
  for (const std::string& line : lines) {
    if (line.rfind(label, 0) == 0) {
      // A label with no number after it still adds an entry, 0, because strtof returns 0 when
      // nothing converts.
      values.push_back(std::strtof(line.c_str() + label.size(), nullptr));
    }
  }
  return values;
}

// The lines after `heading` up to the first that is not a row of numbers.
std::vector<std::string> rowsAfter(const std::vector<std::string>& lines,
                                   const std::string& heading,
                                   std::size_t occurrence) {
  auto at = lines.begin();
  // Stepping past each match keeps find from returning it again; occurrence 1 thus stops at the
  // second equal line.
  for (std::size_t seen = 0;; ++seen, ++at) {
    at = std::find(at, lines.end(), heading);
    if (at == lines.end()) return {};
    if (seen == occurrence) break;
  }
  std::vector<std::string> rows;
  // Only characters are checked, so a row of dashes passes, but an exponent such as 1e5 ends the
  // table.
  for (++at; at != lines.end() && !at->empty() &&
             at->find_first_not_of(" -.0123456789") == std::string::npos;
       ++at) {
    rows.push_back(*at);
  }
  return rows;
}

std::vector<float> columns(const std::string& row) {
  std::vector<float> values;
  const char* p = row.c_str();
  for (char* end;; p = end) {
    float v = std::strtof(p, &end);
    // No progress means the end of the row or text that is not a number: "1.5 -2 x" gives 1.5 and
    // -2.
    if (end == p) break;
    values.push_back(v);
  }
  return values;
}

}  // namespace ringfocus::testing
