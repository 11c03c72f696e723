#include "io/output_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "io/fatal.h"

namespace ringfocus {
namespace {

[[noreturn]] void fail(const std::string& target, const std::string& why) {
  throw FatalFault(why, target);
}

[[noreturn]] void failErrno(const std::string& target, std::string_view what,
                            int error) {
  fail(target, std::string(what) + std::strerror(error));
}

std::string parentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string leafOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void writeAll(int fd, std::string_view bytes, const std::string& target) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) failErrno(target, "cannot write: ", n < 0 ? errno : EIO);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

OutputSet::~OutputSet() { rollBack(); }

void OutputSet::createFolders(const std::string& folder,
                              const std::string& target) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) {
      fail(target,
           "cannot write: folder " + folder + ": " + std::strerror(ENOTDIR));
    }
    return;
  }
  if (errno != ENOENT) {
    failErrno(target, "cannot write: folder " + folder + ": ", errno);
  }
  const std::string parent = parentOf(folder);
  if (parent != folder) createFolders(parent, target);
  if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    failErrno(target, "cannot write: folder " + folder + ": ", errno);
  }
  createdFolders_.push_back(folder);
}

std::size_t OutputSet::add(const std::string& target) {
  Staged staged;
  staged.target = target;
  if (target == kStandardOutput) {
    for (const Staged& s : staged_) {
      if (s.target == kStandardOutput)
        fail("standard output", "named for two outputs");
    }
    staged.buffer = std::tmpfile();
    if (!staged.buffer) failErrno("standard output", "cannot stage: ", errno);
    staged_.push_back(std::move(staged));
    return staged_.size() - 1;
  }
  if (target.empty() || target.back() == '/') fail(target, "is not a file");
  const std::string folder = parentOf(target);
  createFolders(folder, target);
  struct stat info {};
  mode_t mode = newFileMode();
  if (::lstat(target.c_str(), &info) == 0) {
    if (S_ISLNK(info.st_mode)) fail(target, "is a symbolic link; refused");
    if (S_ISDIR(info.st_mode)) fail(target, "is a folder");
    if (!S_ISREG(info.st_mode)) fail(target, "is not a regular file");
    const std::pair<unsigned long, unsigned long> identity{
        static_cast<unsigned long>(info.st_dev),
        static_cast<unsigned long>(info.st_ino)};
    if (std::find(existing_.begin(), existing_.end(), identity) !=
        existing_.end()) {
      fail(target, "named for two outputs");
    }
    existing_.push_back(identity);
    mode = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    failErrno(target, "cannot write: ", errno);
  }
  char resolved[PATH_MAX];
  if (!::realpath(folder.c_str(), resolved)) {
    failErrno(target, "cannot write: folder " + folder + ": ", errno);
  }
  const std::string canonical = std::string(resolved) + "/" + leafOf(target);
  for (const std::string& name : targetNames_) {
    if (name == canonical) fail(target, "named for two outputs");
  }
  staged.temporary = folder + "/.ringfocus-XXXXXX";
  staged.fd = ::mkstemp(staged.temporary.data());
  if (staged.fd < 0) {
    const int error = errno;
    staged.temporary.clear();
    failErrno(target, "cannot write: ", error);
  }
  staged_.push_back(staged);
  targetNames_.push_back(canonical);
  if (::fchmod(staged.fd, mode) != 0)
    failErrno(target, "cannot write: ", errno);
  return staged_.size() - 1;
}

void OutputSet::write(std::size_t index, std::string_view bytes) {
  Staged& s = staged_.at(index);
  if (s.buffer) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), s.buffer) != bytes.size())
      failErrno("standard output", "cannot stage: ", errno);
    return;
  }
  writeAll(s.fd, bytes, s.target);
}

void OutputSet::finish(std::size_t index) {
  Staged& s = staged_.at(index);
  if (s.fd < 0) return;
  const int fd = s.fd;
  s.fd = -1;
  if (::close(fd) != 0) failErrno(s.target, "cannot write: ", errno);
}

void OutputSet::commit(std::ostream& standardOutput) {
  for (std::size_t i = 0; i < staged_.size(); ++i) finish(i);
  for (Staged& s : staged_) {
    if (!s.buffer) continue;
    std::rewind(s.buffer);
    char block[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, s.buffer)) > 0) {
      standardOutput.write(block, static_cast<std::streamsize>(n));
    }
    standardOutput.flush();
    if (std::ferror(s.buffer) || !standardOutput)
      fail("standard output", "cannot write");
  }
  std::string replaced;
  for (Staged& s : staged_) {
    if (s.buffer) continue;
    if (::rename(s.temporary.c_str(), s.target.c_str()) != 0) {
      const int error = errno;
      fail(s.target, std::string("cannot rename: ") + std::strerror(error) +
                         (replaced.empty() ? "; nothing was replaced"
                                           : "; already replaced:" + replaced));
    }
    s.committed = true;
    replaced += " " + s.target;
  }
  createdFolders_.clear();
}

void OutputSet::rollBack() noexcept {
  for (Staged& s : staged_) {
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    if (s.buffer) std::fclose(s.buffer);
    s.buffer = nullptr;
    if (!s.committed && !s.temporary.empty()) ::unlink(s.temporary.c_str());
  }
  // Deepest first; a folder that holds anything stays.
  for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it)
    ::rmdir(it->c_str());
  createdFolders_.clear();
}

}  // namespace ringfocus
