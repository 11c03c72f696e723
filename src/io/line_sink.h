// Where lines go: the console, the report file and the export files all take
// whole lines; only the console also takes a line left open at a prompt.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "io/line_reader.h"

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

// An open report or export file. Lines (each ended by CR LF) are kept in
// memory and written in one call by flush(), by close(), and whenever
// 64 KiB are pending; a failed write throws FatalFault naming the file. A
// line written after close() is a programming error (asserted).
class LineFile : public LineSink {
 public:
  virtual void flush() = 0;
  // Writes what is pending and releases the file; a second close does
  // nothing.
  virtual void close() = 0;
};

// Opens text files by the program's rules: created when absent; an existing
// file keeps its content until the first line is written, which replaces it;
// an existing file that may only be read is refused ("write to READONLY
// file"). Open failures throw FatalFault with the fault text and the name.
// Files to read (feed patterns, studies, reports) are read line by line
// within readLimits(); opening one fails with the same texts as opening for
// writing ("file not found", "access not allowed", ...).
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::unique_ptr<LineFile> open(const std::string& name) = 0;
  virtual std::unique_ptr<LineReader> read(const std::string& name) = 0;
  // Flushes every open file: done before the program waits for an answer,
  // so that whenever it waits, its files hold every line it has written.
  virtual void flushOpenFiles() = 0;

  // The bounds of files read from now on (tests narrow them).
  void setReadLimits(ReadLimits limits) { readLimits_ = limits; }
  ReadLimits readLimits() const { return readLimits_; }

 private:
  ReadLimits readLimits_;
};

}  // namespace ringfocus
