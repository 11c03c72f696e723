#include "io/memory_files.h"

#include "io/fatal.h"

namespace ringfocus {
namespace {

class MemoryFile : public LineFile {
 public:
  MemoryFile(std::string name, MemoryFileSystem::File& file)
      : name_(std::move(name)), file_(file) {
    file_.open = true;
  }
  ~MemoryFile() override { close(); }

  void line(std::string_view text) override {
    if (!file_.open) return;
    if (!written_) file_.content.clear();  // replaced from the first line on
    written_ = true;
    if (file_.content.size() + text.size() + 2 > file_.capacity)
      throw FatalFault("write failure: no space left on device", name_);
    file_.content.append(text).append("\r\n");
  }

  void close() override { file_.open = false; }

 private:
  std::string name_;
  MemoryFileSystem::File& file_;
  bool written_ = false;
};

}  // namespace

std::unique_ptr<LineFile> MemoryFileSystem::open(const std::string& name) {
  if (auto refusal = refusals_.find(name); refusal != refusals_.end())
    throw FatalFault(refusal->second, name);
  if (auto file = files_.find(name); file != files_.end() && file->second.open)
    throw FatalFault("file already open", name);
  if (auto file = files_.find(name);
      file != files_.end() && file->second.readOnly)
    throw FatalFault("write to READONLY file", name);
  return std::make_unique<MemoryFile>(name, files_[name]);
}

void MemoryFileSystem::create(const std::string& name, std::string content,
                              bool readOnly) {
  File& file = files_[name];
  file.content = std::move(content);
  file.readOnly = readOnly;
}

void MemoryFileSystem::refuseOpen(const std::string& name, std::string fault) {
  refusals_[name] = std::move(fault);
}

void MemoryFileSystem::limitSize(const std::string& name,
                                 std::size_t capacity) {
  files_[name].capacity = capacity;
}

bool MemoryFileSystem::exists(const std::string& name) const {
  return files_.count(name) != 0;
}

const std::string& MemoryFileSystem::content(const std::string& name) const {
  static const std::string kNone;
  auto file = files_.find(name);
  return file == files_.end() ? kNone : file->second.content;
}

}  // namespace ringfocus
