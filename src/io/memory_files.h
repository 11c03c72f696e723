// An in-memory file system with the program's open rules, for tests and the
// fuzz harness; it can be told to refuse an open or to fail writes.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "io/line_sink.h"

namespace ringfocus {

class MemoryFileSystem : public FileSystem {
 public:
  struct File {
    std::string content;
    bool readOnly = false;
    bool open = false;
    // Writes fail (disk full) once the content would exceed this size.
    std::size_t capacity = static_cast<std::size_t>(-1);
  };

  std::unique_ptr<LineFile> open(const std::string& name) override;

  // Test set-up.
  void create(const std::string& name, std::string content,
              bool readOnly = false);
  void refuseOpen(const std::string& name, std::string fault);
  void limitSize(const std::string& name, std::size_t capacity);

  bool exists(const std::string& name) const;
  const std::string& content(const std::string& name) const;  // "" if none
  const std::map<std::string, File>& files() const { return files_; }

 private:
  std::map<std::string, File> files_;
  std::map<std::string, std::string> refusals_;
};

}  // namespace ringfocus
