// Writing a file from the module as the programs write theirs: opened by
// the dialog's rules, its lines staged and put in place only when all are
// written.
#pragma once

#include <pybind11/pybind11.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "io/disk_files.h"
#include "io/fatal.h"
#include "io/line_sink.h"
#include "io/output_set.h"

namespace ringfocus::python {

// The file name of a path argument (str, bytes or os.PathLike), as the
// system will see it. ValueError "embedded null byte", as open() says: the
// system would stop at the NUL and write to another file.
inline std::string pathOf(const pybind11::handle& path) {
  std::string name =
      pybind11::module_::import("os").attr("fspath")(path).cast<std::string>();
  if (name.find('\0') != std::string::npos)
    throw pybind11::value_error("embedded null byte");
  return name;
}

// Lines with the export files' CR LF ends, staged in an OutputSet.
class StagedLines : public LineSink {
 public:
  StagedLines(OutputSet& set, std::size_t index) : set_(set), index_(index) {}
  void line(std::string_view text) override {
    pending_.append(text).append("\r\n");
    if (pending_.size() >= kFlushBytes) flush();
  }
  void flush() {
    set_.write(index_, pending_);
    pending_.clear();
  }

 private:
  static constexpr std::size_t kFlushBytes = 64 * 1024;
  OutputSet& set_;
  std::size_t index_;
  std::string pending_;
};

// One target held for one write: opened by the dialog's rules, for their
// refusals (a read-only file, ...) and the file's own lock, which refuses a
// second writer of the same file while leaving the folder to others. A
// target this write created is removed again unless the write is done, so
// a failed write leaves nothing behind.
class HeldTarget {
 public:
  explicit HeldTarget(const std::string& name) : name_(name) {
    std::error_code error;
    created_ =
        !std::filesystem::exists(std::filesystem::symlink_status(name, error));
    file_ = files_.open(name);
  }
  HeldTarget(const HeldTarget&) = delete;
  HeldTarget& operator=(const HeldTarget&) = delete;
  ~HeldTarget() {
    if (!file_) return;
    std::error_code error;
    // Only the empty file that the open made, while this write still
    // holds it; the staged file never reached it.
    if (!done_ && created_ &&
        std::filesystem::is_regular_file(
            std::filesystem::symlink_status(name_, error)) &&
        std::filesystem::file_size(name_, error) == 0)
      std::filesystem::remove(name_, error);
    try {
      file_->close();
    } catch (const FatalFault&) {
      // Nothing was written through it.
    }
  }
  void done() { done_ = true; }

 private:
  std::string name_;
  DiskFileSystem files_;
  std::unique_ptr<LineFile> file_;
  bool created_ = false;
  bool done_ = false;
};

// Puts `bytes` in place of the file `name`, staged beside it: the folder
// stays open to other writers, the file to none. FatalFault as the
// OutputSet and the dialog's open rules give it.
template <typename Write>
void stageAndCommit(const std::string& name, Write write) {
  // Opened first, so that a missing folder is refused as the dialog
  // refuses it rather than created.
  HeldTarget target(name);
  OutputSet set(OutputSet::FolderLocks::kNone);
  const std::size_t index = set.add(name);
  write(set, index);
  set.finish(index);
  std::ostringstream none;
  set.commit(none);
  target.done();
}

// Raises OSError with the fault's text ("file not found: NAME").
[[noreturn]] inline void raiseFileFault(const FatalFault& error) {
  std::string fault = error.fault();
  if (!error.fileName().empty()) fault += ": " + error.fileName();
  PyErr_SetString(PyExc_OSError, fault.c_str());
  throw pybind11::error_already_set();
}

// Writes the file `name` with `write`, without the interpreter's lock: its
// lines are staged beside the file and put in its place only when all are
// written, so a full disk keeps the previous file whole and leaves no new
// one. A fault of the file raises OSError with the dialog's text.
template <typename Write>
void writeFile(const std::string& name, Write write) {
  try {
    pybind11::gil_scoped_release unlocked;
    stageAndCommit(name, [&](OutputSet& set, std::size_t index) {
      StagedLines lines(set, index);
      write(lines);
      lines.flush();
    });
    return;
  } catch (const FatalFault& error) {
    // Raised below, once the interpreter's lock is held again.
    raiseFileFault(error);
  }
}

// Writes `bytes`, made beforehand, to the file `name` as writeFile does.
inline void writeBytes(const std::string& name, const std::string& bytes) {
  try {
    pybind11::gil_scoped_release unlocked;
    stageAndCommit(name, [&](OutputSet& set, std::size_t index) {
      set.write(index, bytes);
    });
    return;
  } catch (const FatalFault& error) {
    raiseFileFault(error);
  }
}

}  // namespace ringfocus::python
