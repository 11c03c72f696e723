// Where lines go: the console, the report file and the export files all take
// whole lines; only the console also takes a line left open at a prompt.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ringfocus {

class LineSink {
 public:
  virtual ~LineSink() = default;
  // One whole line, its first character included.
  virtual void line(std::string_view text) = 0;
  // A line left open for an answer (a layout ending in $). Files never get
  // one; for them it is a whole line.
  virtual void openLine(std::string_view text) { line(text); }
};

// An open report or export file. Each line reaches the file as it is written
// (one write per line, ended by CR LF); a failed write throws FatalFault
// naming the file.
class LineFile : public LineSink {
 public:
  virtual void close() = 0;
};

// Opens text files by the program's rules: created when absent; an existing
// file keeps its content until the first line is written, which replaces it;
// an existing file that may only be read is refused ("write to READONLY
// file"). Open failures throw FatalFault with the fault text and the name.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::unique_ptr<LineFile> open(const std::string& name) = 0;
};

}  // namespace ringfocus
