#include "study/output_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "study/study_error.h"

namespace ringfocus::study {
namespace {

namespace fs = std::filesystem;

// A name in the target's folder that no other run uses at the same time.
std::string temporaryBeside(const std::string& target) {
  const fs::path path(target);
  std::string name = ".";
  name.append(path.filename().string())
      .append(".tmp-")
      .append(std::to_string(::getpid()));
  return (path.parent_path() / name).string();
}

}  // namespace

OutputFiles::~OutputFiles() {
  if (committed_) return;
  for (Entry& e : entries_) {
    e.stream.reset();
    std::error_code ec;
    fs::remove(e.temporary, ec);
  }
}

std::ofstream& OutputFiles::open(const std::string& target) {
  Entry e{target, temporaryBeside(target), std::make_unique<std::ofstream>()};
  e.stream->open(e.temporary, std::ios::binary | std::ios::trunc);
  if (!*e.stream) {
    throw StudyError(target, 0,
                     std::string("cannot write: ") + std::strerror(errno));
  }
  entries_.push_back(std::move(e));
  return *entries_.back().stream;
}

void OutputFiles::commit() {
  for (Entry& e : entries_) {
    e.stream->close();
    if (!*e.stream) {
      throw StudyError(e.target, 0, "cannot write: write error");
    }
  }
  // A rename fails for a target that is a folder; the temporary files share
  // the targets' folders, so that is the one refusal left to find first.
  for (Entry& e : entries_) {
    std::error_code ec;
    if (fs::is_directory(e.target, ec)) {
      throw StudyError(e.target, 0, "cannot write: is a directory");
    }
  }
  for (Entry& e : entries_) {
    std::error_code ec;
    fs::rename(e.temporary, e.target, ec);
    if (ec) throw StudyError(e.target, 0, "cannot write: " + ec.message());
  }
  committed_ = true;
}

}  // namespace ringfocus::study
