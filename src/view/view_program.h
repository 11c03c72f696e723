// The viewer as one entry point: reads the report named on the command
// line, builds every output in memory and writes them, naming each file.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ringfocus::view {

// Exit status: 0 success, 2 an unreadable file, not a report, a wrong
// option or an output that cannot be written (one line on `err`).
// `out` is standard output: outputs named "-" go there, and the names of
// the files written, unless an output went there (then to `err`).
int runViewer(const std::vector<std::string>& args, std::ostream& out,
              std::ostream& err);

}  // namespace ringfocus::view
