#include "io/disk_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "io/fatal.h"

namespace ringfocus {
namespace {

std::string openFault(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return "file not found";
    case EACCES:
    case EPERM:
    case EROFS:
      return "access not allowed";
    case ENXIO:
    case ENODEV:
      return "no such device";
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return "file name specification error";
    case EMFILE:
    case ENFILE:
      return "too many open files";
    default:
      return "open failure";
  }
}

// One run per file: a regular file is held with an exclusive lock on its
// open file description for as long as the run has it open, taken before
// anything is written, so a second run is refused with the file untouched.
// The lock belongs to the descriptor, not the process: closing another
// descriptor of the file (the read-only probe, a refused second open) keeps
// it, and it ends with the run however the run ends, leaving nothing
// behind. Only a lock another holder has refuses the file; where the file
// system takes no locks the file is written unlocked, as before.
bool heldByAnotherRun(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK;
  }
  return false;
}

void checkName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos ||
      name.size() >= PATH_MAX)
    throw FatalFault("file name specification error", name);
}

// Opened without blocking (a FIFO without a writer must not stop the
// program), then read with blocking reads.
int blockingAfterOpen(int fd, const std::string& name) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    const int error = errno;
    ::close(fd);
    throw FatalFault(openFault(error), name);
  }
  return fd;
}

class DiskLineReader : public LineReader {
 public:
  DiskLineReader(std::string name, ReadLimits limits, int fd)
      : LineReader(std::move(name), limits), fd_(fd) {}
  ~DiskLineReader() override { ::close(fd_); }

 private:
  std::size_t fetch(char* buffer, std::size_t size) override {
    for (;;) {
      const ssize_t got = ::read(fd_, buffer, size);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno == EINTR) continue;
      throw FatalFault(
          std::string("read failure (") + std::strerror(errno) + ")", name());
    }
  }

  int fd_;
};

}  // namespace

class DiskFile : public BufferedLineFile {
 public:
  DiskFile(DiskFileSystem& owner, std::string name, int fd)
      : BufferedLineFile(owner.openFiles_, std::move(name)),
        owner_(owner),
        fd_(fd) {
    struct stat info {};
    if (::fstat(fd_, &info) == 0) {
      regular_ = S_ISREG(info.st_mode);
      identity_ = {static_cast<unsigned long>(info.st_dev),
                   static_cast<unsigned long>(info.st_ino)};
      if (regular_) owner_.open_.insert(identity_);
    }
  }
  ~DiskFile() override { closeQuietly(); }

 private:
  void startWriting() override {
    if (regular_ && ::ftruncate(fd_, 0) != 0) writeFailure(errno);
  }

  void store(std::string_view bytes) override {
    // Where this write starts, after whole lines only: a write that fails
    // part-way (a full disk) is cut back to its last whole line, so the
    // file ends on a line end. A pipe or device has no offset; it keeps
    // what it took.
    const off_t start = ::lseek(fd_, 0, SEEK_CUR);
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
      ssize_t done = ::write(fd_, next, left);
      if (done < 0 && errno == EINTR) continue;
      if (done <= 0) {
        const int error = done < 0 ? errno : EIO;
        if (start >= 0) {
          const std::string_view taken = bytes.substr(0, bytes.size() - left);
          const std::size_t end = taken.rfind('\n');
          const off_t whole =
              start + static_cast<off_t>(end == taken.npos ? 0 : end + 1);
          if (::ftruncate(fd_, whole) == 0) ::lseek(fd_, whole, SEEK_SET);
        }
        writeFailure(error);
      }
      next += done;
      left -= static_cast<std::size_t>(done);
    }
  }

  // The system may report a failed write only here (a full disk on a
  // network file system, say).
  void release() override {
    if (regular_) owner_.open_.erase(identity_);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) writeFailure(errno);
  }

  DiskFileSystem& owner_;
  int fd_;
  bool regular_ = false;
  std::pair<unsigned long, unsigned long> identity_{0, 0};
};

std::unique_ptr<LineFile> DiskFileSystem::open(const std::string& name) {
  checkName(name);
  // Non-blocking only for the open itself: a FIFO without a reader must
  // fail ("no such device") instead of stopping the program.
  int fd = ::open(name.c_str(),
                  O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  // Refused for writing: an existing file that may be read is read-only, and
  // is refused now rather than at its first line.
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    const int refused = errno;
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
      ::close(fd);
      throw FatalFault("write to READONLY file", name);
    }
    errno = refused;
  }
  if (fd < 0) throw FatalFault(openFault(errno), name);
  blockingAfterOpen(fd, name);

  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      (open_.count({static_cast<unsigned long>(info.st_dev),
                    static_cast<unsigned long>(info.st_ino)}) != 0 ||
       heldByAnotherRun(fd))) {
    ::close(fd);
    throw FatalFault("file already open", name);
  }
  return std::make_unique<DiskFile>(*this, name, fd);
}

std::unique_ptr<LineReader> DiskFileSystem::read(const std::string& name) {
  checkName(name);
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY |
                                          (waitForWriters_ ? 0 : O_NONBLOCK));
  if (fd < 0) {
    const int error = errno;
    throw OpenFault(openFault(error), name, error);
  }
  blockingAfterOpen(fd, name);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(fd);
    throw OpenFault(openFault(error), name, error);
  }
  return std::make_unique<DiskLineReader>(name, readLimits(), fd);
}

}  // namespace ringfocus
