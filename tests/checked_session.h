// One whole session on arbitrary input, run in-process with bounded
// in-memory files, and the check that it ended as the program may end:
// status 0 after the end line, or status 1 after one "ringfocus: <fault>"
// line naming a known fault, with every file closed and holding whole lines.
// Shared by the generated-session test and the libFuzzer target.
#pragma once

#include <cstddef>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "io/line_sink.h"
#include "io/memory_files.h"

namespace ringfocus::testing {

// A console display that keeps only its last characters, so that sessions
// with long tables cost no memory. Past `limit` characters in all it
// throws OutputRunaway: a display that grows without input is a hang.
class TailBuffer : public std::streambuf {
 public:
  struct OutputRunaway {};

  explicit TailBuffer(std::size_t limit) : limit_(limit) {}

  std::string tail() const;      // at most kKept last characters
  std::string lastLine() const;  // after the last '\n', '\r' or '\f'
  std::size_t written() const { return written_; }

  static constexpr std::size_t kKept = 512;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;

 private:
  std::size_t limit_;
  std::size_t written_ = 0;
  std::string kept_;
};

// Opens files of a MemoryFileSystem with a size limit each and in all:
// a write beyond it fails as on a full disk, which bounds the time and the
// memory that any answer can cost.
class BoundedFileSystem : public FileSystem {
 public:
  BoundedFileSystem(MemoryFileSystem& files, std::size_t perFile,
                    std::size_t total)
      : files_(files), perFile_(perFile), total_(total) {}
  std::unique_ptr<LineFile> open(const std::string& name) override;
  std::unique_ptr<LineReader> read(const std::string& name) override {
    return files_.read(name);
  }
  void flushOpenFiles() override { files_.flushOpenFiles(); }

 private:
  MemoryFileSystem& files_;
  std::size_t perFile_;
  std::size_t total_;
};

// The files a session may meet: an old report "old.txt", a read-only
// "ro.txt", "nodir/x.txt" in a missing folder, and "small.txt" on a nearly
// full disk.
MemoryFileSystem preparedFiles();

struct CheckedSession {
  int exitStatus = -1;
  std::string errors;
  std::string consoleTail;
  std::string violation;  // empty when the session ended as it may
};

struct SessionLimits {
  std::size_t fileBytes = 256 * 1024;
  std::size_t allFileBytes = 1024 * 1024;
  std::size_t consoleBytes = 256 * 1024 * 1024;
  // Several, so that generated sessions run the long tables on threads.
  int tableWorkers = 4;
};

// Runs the program reading `input` (its own stream buffer, so that a
// generator may produce answers as the prompts appear) and displaying on
// `display`. `files` may hold prepared files.
CheckedSession runCheckedSession(std::streambuf& input, TailBuffer& display,
                                 MemoryFileSystem& files,
                                 std::vector<std::string> arguments,
                                 bool echoInput,
                                 const SessionLimits& limits = {});

}  // namespace ringfocus::testing
