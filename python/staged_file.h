// Writing a file from the module as the programs write theirs: opened by
// the dialog's rules, its lines staged and put in place only when all are
// written.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "io/disk_files.h"
#include "io/fatal.h"
#include "io/line_sink.h"
#include "io/output_set.h"

namespace ringfocus::python {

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

// Opens `path` by the dialog's rules (the same refusals and lock) and
// writes it with `write`, without the interpreter's lock. The lines are
// staged beside the file and put in its place only when all are written,
// so a full disk keeps the previous file whole. A fault of the file raises
// OSError with the dialog's text ("file not found: NAME").
template <typename Write>
void writeFile(const pybind11::object& path, Write write) {
  const std::string name =
      pybind11::module_::import("os").attr("fspath")(path).cast<std::string>();
  std::string fault;
  try {
    pybind11::gil_scoped_release unlocked;
    DiskFileSystem files;
    // Opened for its checks and lock only: no line is written to it, so
    // it keeps its content until the staged file replaces it.
    std::unique_ptr<LineFile> file = files.open(name);
    OutputSet set;
    StagedLines lines(set, set.add(name));
    write(lines);
    lines.flush();
    std::ostringstream none;
    set.commit(none);
    file->close();
    return;
  } catch (const FatalFault& error) {
    fault = error.fault() + ": " + error.fileName();
  }
  PyErr_SetString(PyExc_OSError, fault.c_str());
  throw pybind11::error_already_set();
}

}  // namespace ringfocus::python
