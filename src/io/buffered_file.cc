#include "io/buffered_file.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <exception>

#include "io/fatal.h"

namespace ringfocus {

void OpenFiles::remove(BufferedLineFile* file) {
  files_.erase(std::remove(files_.begin(), files_.end(), file), files_.end());
}

void OpenFiles::flushAll() {
  for (BufferedLineFile* file : files_) file->flush();
}

BufferedLineFile::BufferedLineFile(OpenFiles& openFiles, std::string name,
                                   std::size_t pendingLimit)
    : openFiles_(openFiles),
      name_(std::move(name)),
      pendingLimit_(std::max<std::size_t>(pendingLimit, 1)) {
  openFiles_.add(this);
}

void BufferedLineFile::line(std::string_view text) {
  assert(!closed_ && "a line written to a closed file");
  if (closed_) return;
  if (!started_) {
    startWriting();
    started_ = true;
  }
  pending_.append(text).append("\r\n");
  if (pending_.size() >= pendingLimit_) writePending();
}

void BufferedLineFile::flush() { writePending(); }

// The pending bytes are dropped when the write fails: the file holds what
// the system took, and the fault ends the program.
void BufferedLineFile::writePending() {
  if (pending_.empty()) return;
  try {
    store(pending_);
  } catch (...) {
    pending_.clear();
    throw;
  }
  pending_.clear();
}

void BufferedLineFile::close() {
  if (closed_) return;
  closed_ = true;
  openFiles_.remove(this);
  std::exception_ptr failure;
  try {
    writePending();
  } catch (...) {
    failure = std::current_exception();
  }
  // Released even after a failed write; the first failure is the one
  // reported.
  try {
    release();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
}

void BufferedLineFile::closeQuietly() noexcept {
  try {
    close();
  } catch (...) {
  }
}

void BufferedLineFile::writeFailure(int error) const {
  throw FatalFault(std::string("write failure (") + std::strerror(error) + ")",
                   name_);
}

}  // namespace ringfocus
