// What the disk and in-memory files share: lines kept in memory and written
// in one call, at the points the program promises (every prompt, every
// 64 KiB, the end), and the list of a file system's open files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "io/line_sink.h"

namespace ringfocus {

class BufferedLineFile;

// The open files of one file system, flushed together before each read.
class OpenFiles {
 public:
  void add(BufferedLineFile* file) { files_.push_back(file); }
  void remove(BufferedLineFile* file);
  // The first failure propagates; files after it keep their pending lines.
  void flushAll();

 private:
  std::vector<BufferedLineFile*> files_;
};

class BufferedLineFile : public LineFile {
 public:
  // A file writes as soon as this many bytes are pending, so a killed
  // program loses less than this of each file.
  static constexpr std::size_t kPendingLimit = 64 * 1024;

  void line(std::string_view text) final;
  void flush() final;
  void close() final;

 protected:
  BufferedLineFile(OpenFiles& openFiles, std::string name,
                   std::size_t pendingLimit = kPendingLimit);

  // For the destructors of derived files: a destructor must not throw, so a
  // file destroyed while a fault unwinds writes what it can and drops any
  // failure (the fault already under way is the one reported).
  void closeQuietly() noexcept;

  const std::string& name() const { return name_; }
  // Throws FatalFault "write failure (<the system's reason>)" naming the
  // file.
  [[noreturn]] void writeFailure(int error) const;

 private:
  // Before the first line: cuts the file's old content off. Throws
  // FatalFault.
  virtual void startWriting() = 0;
  // Writes all of `bytes` or throws FatalFault.
  virtual void store(std::string_view bytes) = 0;
  // Releases the file; throws FatalFault when the system reports a failure.
  virtual void release() = 0;

  void writePending();

  OpenFiles& openFiles_;
  std::string name_;
  std::size_t pendingLimit_;
  std::string pending_;
  bool started_ = false;
  bool closed_ = false;
};

}  // namespace ringfocus
