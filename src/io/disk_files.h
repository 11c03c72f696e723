// Report and export files on disk. Lines are kept in memory and written in
// one call before each answer is read, whenever 64 KiB are pending and at
// close, so a killed program leaves every line written before its last
// prompt.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "io/buffered_file.h"
#include "io/line_sink.h"

namespace ringfocus {

class DiskFileSystem : public FileSystem {
 public:
  // Fault texts: "file not found", "access not allowed", "no such device",
  // "file name specification error" (also for a name of PATH_MAX
  // characters or more), "too many open files", "write to READONLY file"
  // (an existing file that may be read but not written), "file already
  // open" (the report named again as an export, which would overwrite it)
  // or "open failure". A regular file is locked (flock) while it is open,
  // and one that another run holds is refused as "file already open"
  // before anything of it changes.
  std::unique_ptr<LineFile> open(const std::string& name) override;
  // The same fault texts; a folder is an "open failure".
  std::unique_ptr<LineReader> read(const std::string& name) override;
  void flushOpenFiles() override { openFiles_.flushAll(); }

  // A named pipe read from now on is opened once its writer has opened it
  // (a program given a FIFO waits for what is written to it); by default
  // the open does not wait and a pipe without a writer reads as empty.
  void waitForWriters() { waitForWriters_ = true; }

 private:
  bool waitForWriters_ = false;
  friend class DiskFile;
  std::set<std::pair<unsigned long, unsigned long>> open_;  // device, inode
  OpenFiles openFiles_;
};

}  // namespace ringfocus
