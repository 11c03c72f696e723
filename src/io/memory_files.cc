/*
 * Keeps files as strings in a map and serves them through the same interfaces as files on disk. An
 * opened file writes straight into its map entry and marks it open until released, while a reader
 * works on its own copy of the content. Refusals and size limits are set by name, so that failures
 * can be provoked.
 */
#include "io/memory_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io/fatal.h"

namespace ringfocus {
namespace {

class MemoryFile : public BufferedLineFile {
 public:
  MemoryFile(OpenFiles& openFiles, std::string name,
             MemoryFileSystem::File& file, std::size_t pendingLimit)
      : BufferedLineFile(openFiles, std::move(name), pendingLimit),
        file_(file) {
    file_.open = true;
  }
  // Called here because in the base class destructor virtual calls no longer reach this class's
  // store() and release().
  ~MemoryFile() override { closeQuietly(); }

 private:
  void startWriting() override {
    file_.content.clear();  // replaced from the first line on
  }

  void store(std::string_view bytes) override {
    // The first test keeps the subtraction from wrapping. With a capacity of 10 and 4 new bytes,
    // up to 6 may already be stored.
    if (bytes.size() > file_.capacity ||
        file_.content.size() > file_.capacity - bytes.size())
      writeFailure(ENOSPC);
    file_.content.append(bytes);
  }

  void release() override { file_.open = false; }

  MemoryFileSystem::File& file_;
};

class MemoryLineReader : public LineReader {
 public:
  MemoryLineReader(std::string name, ReadLimits limits, std::string content)
      : LineReader(std::move(name), limits), content_(std::move(content)) {}

 private:
  std::size_t fetch(char* buffer, std::size_t size) override {
    // Once all is served this gives 0, which LineReader takes as the end of the file.
    const std::size_t got = std::min(size, content_.size() - served_);
    std::memcpy(buffer, content_.data() + served_, got);
    served_ += got;
    return got;
  }

  std::string content_;
  std::size_t served_ = 0;
};

}  // namespace

MemoryFileSystem::MemoryFileSystem(const MemoryFileSystem& other)
    : files_(other.files_),
      refusals_(other.refusals_),
      pendingLimit_(other.pendingLimit_) {}

MemoryFileSystem& MemoryFileSystem::operator=(const MemoryFileSystem& other) {
  files_ = other.files_;
  refusals_ = other.refusals_;
  pendingLimit_ = other.pendingLimit_;
  // A fresh list, since the files registered in `other` remain its own.
  openFiles_ = std::make_unique<OpenFiles>();
  return *this;
}

std::unique_ptr<LineFile> MemoryFileSystem::open(const std::string& name) {
  // A refusal comes before all other checks and applies even to names without an entry.
  if (auto refusal = refusals_.find(name); refusal != refusals_.end())
    throw FatalFault(refusal->second, name);
  if (auto file = files_.find(name); file != files_.end() && file->second.open)
    throw FatalFault("file already open", name);
  if (auto file = files_.find(name);
      file != files_.end() && file->second.readOnly)
    throw FatalFault("write to READONLY file", name);
  // files_[name] creates an absent entry, so the file exists from opening on, before any line is
  // written.
  return std::make_unique<MemoryFile>(*openFiles_, name, files_[name],
                                      pendingLimit_);
}

std::unique_ptr<LineReader> MemoryFileSystem::read(const std::string& name) {
  if (auto refusal = refusals_.find(name); refusal != refusals_.end())
    throw FatalFault(refusal->second, name);
  auto file = files_.find(name);
  if (file == files_.end()) throw FatalFault("file not found", name);
  // Copies the content as stored now; later writes do not reach this reader.
  return std::make_unique<MemoryLineReader>(name, readLimits(),
                                            file->second.content);
}

void MemoryFileSystem::create(const std::string& name, std::string content,
                              bool readOnly) {
  // An existing entry is reused and keeps its capacity, so limitSize() may come before or after.
  File& file = files_[name];
  file.content = std::move(content);
  file.readOnly = readOnly;
}

void MemoryFileSystem::refuseOpen(const std::string& name, std::string fault) {
  refusals_[name] = std::move(fault);
}

void MemoryFileSystem::limitSize(const std::string& name,
                                 std::size_t capacity) {
  // Creates an empty file when the name is new.
  files_[name].capacity = capacity;
}

bool MemoryFileSystem::exists(const std::string& name) const {
  return files_.count(name) != 0;
}

const std::string& MemoryFileSystem::content(const std::string& name) const {
  // Static, so that the returned reference stays valid for an unknown name; exists() tells that
  // from an empty file.
  static const std::string kNone;
  auto file = files_.find(name);
  return file == files_.end() ? kNone : file->second.content;
}

}  // namespace ringfocus
