// An in-memory file system with the program's open rules and the disk's
// fault texts, for tests and the fuzz harness; it can be told to refuse an
// open or to fail writes.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "io/buffered_file.h"
#include "io/line_sink.h"

namespace ringfocus {

class MemoryFileSystem : public FileSystem {
 public:
  struct File {
    std::string content;  // what has been written (flushed) so far
    bool readOnly = false;
    bool open = false;
    // A write fails (disk full) and stores nothing when the content would
    // exceed this size.
    std::size_t capacity = static_cast<std::size_t>(-1);
  };

  MemoryFileSystem() = default;
  // A copy holds the same files and rules; the open handles stay with the
  // original.
  MemoryFileSystem(const MemoryFileSystem& other);
  MemoryFileSystem& operator=(const MemoryFileSystem& other);
  MemoryFileSystem(MemoryFileSystem&&) = default;
  MemoryFileSystem& operator=(MemoryFileSystem&&) = default;

  std::unique_ptr<LineFile> open(const std::string& name) override;
  // Reads the content as it is when opened; a refused open (refuseOpen)
  // refuses reading too.
  std::unique_ptr<LineReader> read(const std::string& name) override;
  void flushOpenFiles() override { openFiles_->flushAll(); }

  // Test set-up.
  void create(const std::string& name, std::string content,
              bool readOnly = false);
  void refuseOpen(const std::string& name, std::string fault);
  void limitSize(const std::string& name, std::size_t capacity);
  // Files opened from now on write whenever this many bytes are pending
  // (64 KiB, as on disk); 1 writes each line as it comes.
  void setPendingLimit(std::size_t bytes) { pendingLimit_ = bytes; }

  bool exists(const std::string& name) const;
  const std::string& content(const std::string& name) const;  // "" if none
  const std::map<std::string, File>& files() const { return files_; }

 private:
  std::map<std::string, File> files_;
  std::map<std::string, std::string> refusals_;
  std::size_t pendingLimit_ = BufferedLineFile::kPendingLimit;
  // Apart, so that open files keep their list when the file system moves.
  std::unique_ptr<OpenFiles> openFiles_ = std::make_unique<OpenFiles>();
};

}  // namespace ringfocus
