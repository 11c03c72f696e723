/*
 * Collects a run's outputs in temporary files inside their target folders and moves them into
 * place together at the end. Inputs are registered first, so that claim() and add() come after
 * them; add() returns the index that write() and finish() take, and commit() does the renames.
 * Until then every existing target keeps its old content, and rollBack(), run by the destructor,
 * removes whatever was not committed. A manifest in each folder with claimed groups records the
 * files written, so that a later run can remove the ones it no longer produces.
 */
#include "io/output_set.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "io/fatal.h"

namespace ringfocus {
namespace {

constexpr const char* kManifest = ".ringfocus-manifest";
// A manifest larger than this is not one of ours and is read as empty.
constexpr off_t kMaxManifestBytes = 1 << 20;
// Finished files kept open without a name; beyond these a finished file
// gets its hidden name at once, so that many outputs do not exhaust the
// descriptors.
constexpr std::size_t kAnonymousOpenLimit = 64;

[[noreturn]] void fail(const std::string& target, const std::string& why) {
  throw FatalFault(why, target);
}

// The error number is a parameter because the caller's errno may be overwritten by cleanup or
// string building before the message is made. `what` brings its own trailing separator.
[[noreturn]] void failErrno(const std::string& target, std::string_view what,
                            int error) {
  fail(target, std::string(what) + std::strerror(error));
}

// Works on the spelling alone: "out.dat" gives ".", "/x" gives "/" and "a/b/c" gives "a/b". "."
// and "/" are their own parents, which is what stops the recursion in createFolders().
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

// The folder must exist already, since realpath() resolves every component. `target` serves only
// to name the output in the fault.
std::string canonicalFolder(const std::string& folder,
                            const std::string& target) {
  char resolved[PATH_MAX];
  if (!::realpath(folder.c_str(), resolved)) {
    failErrno(target, "cannot write: folder " + folder + ": ", errno);
  }
  return resolved;
}

// The mask can be read only by setting it, so it is put to 0 and restored at once. A mask of 022
// gives 0644 for a new file. The mask belongs to the whole process, not to one thread.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// write() may take only part of the bytes, so the view shrinks by what was taken until it is
// empty. A return of 0 is reported as EIO; otherwise the loop could spin without progress.
void writeAll(int fd, std::string_view bytes, const std::string& target) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) failErrno(target, "cannot write: ", n < 0 ? errno : EIO);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// A name for the manifest's line: every byte that would end a field or a
// line (and the escape itself) as %HH.
std::string encoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would pass
    // the <= 0x20 test. As it is, UTF-8 names go through unchanged, while "a b%" becomes
    // "a%20b%25".
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == '%' || byte == 0x7f) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

// Undoes encoded() and also checks that the result can only be an entry directly inside a folder:
// empty names, ".", ".." and names with a slash are refused. manifestText() relies on this,
// because the leaf ends up in an unlinkat() call.
bool decoded(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both hex digits must be there: in "a%2" the escape is at 1 and 1 + 2 reaches the size 3, so
    // it is refused; "a%20" has size 4 and passes.
    if (i + 2 >= text.size()) return false;
    const std::string hex(text.substr(i + 1, 2));
    char* end = nullptr;
    const long byte = std::strtol(hex.c_str(), &end, 16);
    if (end != hex.c_str() + 2) return false;
    out += static_cast<char>(byte);
    i += 2;
  }
  return !out.empty() && out.find('/') == std::string::npos && out != "." &&
         out != "..";
}

// One file a past run wrote: its group, its name in the folder and the inode, size and
// modification time it had then. These numbers tell later whether the file is still the one that
// was written.
struct ManifestEntry {
  std::string group, leaf;
  unsigned long long inode = 0;
  long long size = 0, seconds = 0, nanoseconds = 0;
};

// The two time parts are separate integers joined by a dot, not a decimal fraction: 12 seconds and
// 5 nanoseconds become "12.5". readManifest() splits at the dot and reads them back the same way,
// so no padding is needed.
std::string entryLine(const ManifestEntry& e) {
  return encoded(e.group) + '\t' + encoded(e.leaf) + '\t' +
         std::to_string(e.inode) + '\t' + std::to_string(e.size) + '\t' +
         std::to_string(e.seconds) + '.' + std::to_string(e.nanoseconds) + '\n';
}

// The manifest's entries; a line that does not read is passed over.
std::vector<ManifestEntry> readManifest(int folderFd) {
  std::vector<ManifestEntry> entries;
  // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps it from waiting on a
  // FIFO of that name; the S_ISREG test below then drops anything but a regular file. Each such
  // case yields an empty list, not a fault.
  const int fd = ::openat(folderFd, kManifest,
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return entries;
  struct stat info {};
  std::string text;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      info.st_size <= kMaxManifestBytes) {
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    // If the file shrank or a read failed, only the bytes that arrived are parsed; the rest of the
    // buffer would be NULs.
    text.resize(got);
  }
  ::close(fd);
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string group, leaf, inode, size, time;
    if (!std::getline(fields, group, '\t') ||
        !std::getline(fields, leaf, '\t') ||
        !std::getline(fields, inode, '\t') ||
        !std::getline(fields, size, '\t') || !std::getline(fields, time)) {
      continue;
    }
    ManifestEntry e;
    const std::size_t dot = time.find('.');
    if (!decoded(group, e.group) || !decoded(leaf, e.leaf) ||
        dot == std::string::npos) {
      continue;
    }
    char* end = nullptr;
    e.inode = std::strtoull(inode.c_str(), &end, 10);
    if (*end != '\0') continue;
    e.size = std::strtoll(size.c_str(), &end, 10);
    if (*end != '\0') continue;
    const std::string seconds = time.substr(0, dot);
    const std::string nanoseconds = time.substr(dot + 1);
    e.seconds = std::strtoll(seconds.c_str(), &end, 10);
    if (*end != '\0') continue;
    e.nanoseconds = std::strtoll(nanoseconds.c_str(), &end, 10);
    if (*end != '\0') continue;
    entries.push_back(std::move(e));
  }
  return entries;
}

// A file name in `folderFd` that exists nowhere yet: links `fd` there
// (an O_TMPFILE file gets its first name) or creates an empty file.
// Allocates nothing, so that a file linked is never left unrecorded.
bool hiddenName(int folderFd, int fd, char (&leaf)[64], int& error) {
  // Sets may commit on several threads at once (the module's writers).
  static std::atomic<unsigned long> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The masks limit the parts to 6 and 4 hex digits, so the name has 11 + 6 + 4 = 21 characters
    // and fits the 64-byte buffer with its end mark. The counter makes successive calls in one
    // process differ, and a clash with an existing name just costs another attempt.
    std::snprintf(leaf, sizeof leaf, ".ringfocus-%06lx%04lx",
                  static_cast<unsigned long>(::getpid()) & 0xffffff,
                  (counter.fetch_add(1, std::memory_order_relaxed) ^
                   static_cast<unsigned long>(std::rand())) &
                      0xffff);
    int result = 0;
    if (fd >= 0) {
      result = ::linkat(fd, "", folderFd, leaf, AT_EMPTY_PATH);
      if (result != 0 && (errno == ENOENT || errno == EPERM)) {
        // Without the capability an empty path needs, through /proc.
        char proc[64];
        std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
        // /proc/self/fd/N is itself a symbolic link, so AT_SYMLINK_FOLLOW is needed to link the
        // open file and not that entry.
        result = ::linkat(AT_FDCWD, proc, folderFd, leaf, AT_SYMLINK_FOLLOW);
      }
    } else {
      const int created = ::openat(
          folderFd, leaf, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      result = created < 0 ? -1 : ::close(created);
    }
    if (result == 0) return true;
    if (errno != EEXIST) {
      error = errno;
      return false;
    }
  }
  error = EEXIST;
  return false;
}

}  // namespace

OutputSet::~OutputSet() { rollBack(); }

// Records an input so that no output may replace it. A missing input is kept too, by its resolved
// folder plus its name, so a target that would create it is still recognised. add() compares only
// with the inputs registered so far, hence inputs go first.
void OutputSet::addInput(const std::string& path, const std::string& role) {
  Input input;
  input.path = path;
  input.role = role;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    input.exists = true;
    input.identity.device = info.st_dev;
    input.identity.inode = info.st_ino;
  }
  char resolved[PATH_MAX];
  if (::realpath(parentOf(path).c_str(), resolved))
    input.canonical = std::string(resolved) + "/" + leafOf(path);
  inputs_.push_back(std::move(input));
}

// Makes the input check of add() for a path that is to be written later, without creating or
// locking a folder or staging anything. If the parent folder cannot be resolved, the path is
// compared as spelled.
void OutputSet::refuseLaterTarget(const std::string& target) const {
  struct stat info {};
  const bool exists = ::stat(target.c_str(), &info) == 0;
  char resolved[PATH_MAX];
  const std::string canonical =
      ::realpath(parentOf(target).c_str(), resolved)
          ? std::string(resolved) + "/" + leafOf(target)
          : target;
  refuseInput(target, canonical, exists ? &info : nullptr);
}

void OutputSet::refuseInput(const std::string& target,
                            const std::string& canonical,
                            const struct ::stat* info) const {
  for (const Input& input : inputs_) {
    // Either test is enough. Device and inode find the same file behind another path or a hard
    // link; the canonical name covers files that do not exist yet. With a null `info` only the
    // name counts.
    const bool same =
        (info && input.exists && input.identity.device == info->st_dev &&
         input.identity.inode == info->st_ino) ||
        (!input.canonical.empty() && input.canonical == canonical);
    if (same)
      fail(target, "refused: it is " + input.role + " (" + input.path + ")");
  }
}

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
  // Parents are made before children, so createdFolders_ lists them outermost first and rollBack()
  // can walk it backwards.
  if (parent != folder) createFolders(parent, target);
  // Room first: once the folder exists, recording it cannot fail.
  std::string created = folder;
  createdFolders_.reserve(createdFolders_.size() + 1);
  listedFolders_.reserve(listedFolders_.size() + 1);
  if (::mkdir(folder.c_str(), 0777) != 0) {
    // Something else made the name between stat() and mkdir(). It is not recorded, so rollBack()
    // will not remove it.
    if (errno == EEXIST) return;
    failErrno(target, "cannot write: folder " + folder + ": ", errno);
  }
  createdFolders_.push_back(std::move(created));
  listedFolders_.emplace_back(createdFolders_.back(),
                              StagedPath::Kind::kFolder);
}

std::size_t OutputSet::folderOf(const std::string& folder,
                                const std::string& target) {
  createFolders(folder, target);
  const std::string canonical = canonicalFolder(folder, target);
  // Two spellings of one folder, such as "out" and "./out", must share one entry. flock() belongs
  // to the open file description, so opening the folder a second time would collide with this
  // set's own lock and be reported as another run's.
  for (std::size_t i = 0; i < folders_.size(); ++i) {
    if (folders_[i].canonical == canonical) return i;
  }
  Folder f;
  f.path = folder;
  f.canonical = canonical;
  f.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (f.fd < 0)
    failErrno(target, "cannot write: folder " + folder + ": ", errno);
  // The lock is tried without waiting: EINTR tries again, EWOULDBLOCK means another holder and is
  // fatal, and any other error goes on without a lock. A lock obtained lasts until rollBack()
  // closes the descriptor.
  while (lockFolders_ && ::flock(f.fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    if (error == EWOULDBLOCK) {
      ::close(f.fd);
      // The folder, and every folder on the way to it, is the other run's
      // now even if this run created it: it stays.
      while (!createdFolders_.empty()) {
        // Walks back from the innermost created folder while it is the locked folder or one of its
        // ancestors. If this run made /a and /a/b and the lock on /a/b is taken, both leave the
        // list and stay. The added "/" keeps /a/b from counting as an ancestor of /a/bc.
        char resolved[PATH_MAX];
        const std::string& last = createdFolders_.back();
        if (!::realpath(last.c_str(), resolved) ||
            !(canonical == resolved ||
              canonical.starts_with(std::string(resolved) + "/")))
          break;
        createdFolders_.pop_back();
        listedFolders_.pop_back();
      }
      fail(folder, "file already open");
    }
    break;  // a file system without locks: written unlocked
  }
  folders_.push_back(std::move(f));
  return folders_.size() - 1;
}

// Takes responsibility for a group in a folder even if no output of that group is added. commit()
// then rewrites the manifest there and removes the group's leftover files. The folder is created
// and locked at this point if it was not before.
void OutputSet::claim(const std::string& folder, const std::string& group) {
  std::vector<std::string>& groups = folders_[folderOf(folder, folder)].groups;
  if (std::find(groups.begin(), groups.end(), group) == groups.end())
    groups.push_back(group);
}

// Opens the temporary file in the target's own folder, so that the later rename stays within one
// file system. It prefers a file without a name, which the kernel discards when its descriptor
// closes, even if the process dies.
void OutputSet::stage(Staged& staged, mode_t mode) {
  const Folder& folder = folders_[staged.folder];
  staged.fd = ::openat(folder.fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (staged.fd >= 0) {
    staged.anonymous = true;
    ++anonymousOpen_;
  } else {
    // No unnamed files here: a hidden name, listed for the handlers.
    staged.temporary = folder.path + "/.ringfocus-XXXXXX";
    staged.fd = ::mkostemp(staged.temporary.data(), O_CLOEXEC);
    if (staged.fd < 0) {
      const int error = errno;
      // The template was never turned into a file of ours, so the path is emptied; rollBack()
      // unlinks every non-empty temporary path that was not committed.
      staged.temporary.clear();
      failErrno(staged.target, "cannot write: ", error);
    }
    staged.listed = StagedPath(staged.temporary, StagedPath::Kind::kFile);
  }
  // The file was created with 0600 and gets its final permissions here, since rename() carries the
  // mode of the temporary file over to the target.
  if (::fchmod(staged.fd, mode) != 0)
    failErrno(staged.target, "cannot write: ", errno);
}

// Gives an unnamed file its hidden name in the folder. Files that already have one return at once,
// so commit() can call this for every staged file whatever finish() did before.
void OutputSet::name(Staged& staged) {
  if (!staged.anonymous) return;
  const Folder& folder = folders_[staged.folder];
  // The path's room is made before the link, so nothing fails after it.
  std::string path = folder.path + "/";
  path.reserve(path.size() + 64);
  char leaf[64];
  int error = 0;
  if (!hiddenName(folder.fd, staged.fd, leaf, error))
    failErrno(staged.target, "cannot write: ", error);
  path += leaf;
  // swap() does not allocate, so the path is in the record right after the link exists and
  // rollBack() can find it.
  staged.temporary.swap(path);
  staged.listed = StagedPath(staged.temporary, StagedPath::Kind::kFile);
  staged.anonymous = false;
  --anonymousOpen_;
}

// Checks a target, stages a temporary file for it and returns its index. Nothing at the target
// changes here, but its folder may be created and locked. An empty `group` keeps the output out of
// the manifest.
std::size_t OutputSet::add(const std::string& target,
                           const std::string& group) {
  Staged staged;
  staged.target = target;
  if (target == kStandardOutput) {
    for (const Staged& s : staged_) {
      if (s.target == kStandardOutput)
        fail("standard output", "named for two outputs");
    }
    // Standard output is held in an unnamed temporary file until commit(), so a run that fails
    // earlier prints none of it. Such an entry has a buffer in place of a descriptor and a folder,
    // which is why the loops over staged_ test `buffer` first.
    staged.buffer = std::tmpfile();
    if (!staged.buffer) failErrno("standard output", "cannot stage: ", errno);
    staged_.push_back(std::move(staged));
    return staged_.size() - 1;
  }
  if (target.empty() || target.back() == '/') fail(target, "is not a file");
  staged.leaf = leafOf(target);
  staged.group = group;
  if (staged.leaf == "." || staged.leaf == "..") fail(target, "is not a file");
  const std::string folder = parentOf(target);
  // Refused as an input before a folder is created or locked.
  struct stat info {};
  const bool exists = ::lstat(target.c_str(), &info) == 0;
  {
    char resolved[PATH_MAX];
    const std::string canonical =
        ::realpath(folder.c_str(), resolved)
            ? std::string(resolved) + "/" + staged.leaf
            : std::string();
    refuseInput(target, canonical.empty() ? target : canonical,
                exists ? &info : nullptr);
  }
  staged.folder = folderOf(folder, target);
  const std::string canonical =
      folders_[staged.folder].canonical + "/" + staged.leaf;
  mode_t mode = newFileMode();
  // Looked up again because the folder may only now exist or be locked. lstat() shows a link
  // itself, so that a symbolic link is refused and not replaced by a plain file.
  if (::lstat(target.c_str(), &info) == 0) {
    if (S_ISLNK(info.st_mode)) fail(target, "is a symbolic link; refused");
    if (S_ISDIR(info.st_mode)) fail(target, "is a folder");
    if (!S_ISREG(info.st_mode)) fail(target, "is not a regular file");
    refuseInput(target, canonical, &info);
    // Finds two names of one existing file, hard links included. Targets that do not exist have no
    // inode to compare, so the canonical names below cover them: "out/a" and "./out/a" resolve to
    // the same one.
    for (const Staged& s : staged_) {
      if (s.buffer) continue;
      struct stat other {};
      if (::lstat(s.target.c_str(), &other) == 0 &&
          other.st_dev == info.st_dev && other.st_ino == info.st_ino)
        fail(target, "named for two outputs");
    }
    // An existing target's permissions pass to its replacement, in place of the default mode for
    // new files.
    mode = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    failErrno(target, "cannot write: ", errno);
  }
  for (const std::string& n : targetNames_) {
    if (n == canonical) fail(target, "named for two outputs");
  }
  if (!group.empty()) {
    std::vector<std::string>& groups = folders_[staged.folder].groups;
    if (std::find(groups.begin(), groups.end(), group) == groups.end())
      groups.push_back(group);
  }
  // The record enters staged_ before stage() opens anything, so that if stage() throws halfway,
  // rollBack() still finds the descriptor and the temporary path.
  staged_.push_back(std::move(staged));
  targetNames_.push_back(canonical);
  stage(staged_.back(), mode);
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

// Takes the file's identity for the manifest and, unless it may stay unnamed, names and closes it.
// With 64 unnamed files open the descriptor is kept; with a 65th the finished file is named.
// commit() calls this again for every output, and those already closed return at once.
void OutputSet::finish(std::size_t index) {
  Staged& s = staged_.at(index);
  if (s.fd < 0) return;
  struct stat info {};
  if (::fstat(s.fd, &info) != 0) failErrno(s.target, "cannot write: ", errno);
  s.identity = Identity{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
  // An unnamed file lives only as long as its descriptor.
  if (s.anonymous && anonymousOpen_ <= kAnonymousOpenLimit) return;
  name(s);
  const int fd = s.fd;
  // The member is cleared before close(), so that a failing close is not followed by a second one
  // in rollBack().
  s.fd = -1;
  if (::close(fd) != 0) failErrno(s.target, "cannot write: ", errno);
}

// Builds the folder's new manifest and collects in `stale` the files to remove. Entries of
// unclaimed groups are carried over. If a claimed group held a and b and this run writes only a,
// then a gets a new entry and b is stale, provided it is unchanged and not an input.
std::string OutputSet::manifestText(std::size_t folder,
                                    std::vector<std::string>& stale) const {
  const Folder& f = folders_[folder];
  std::string text;
  auto claimed = [&](const std::string& group) {
    return std::find(f.groups.begin(), f.groups.end(), group) != f.groups.end();
  };
  auto written = [&](const std::string& leaf) {
    return std::any_of(staged_.begin(), staged_.end(), [&](const Staged& s) {
      return !s.buffer && s.folder == folder && s.leaf == leaf;
    });
  };
  for (const ManifestEntry& e : readManifest(f.fd)) {
    if (!claimed(e.group)) {
      text += entryLine(e);
      continue;
    }
    if (written(e.leaf)) continue;
    // Still the file the last run wrote, and not read by this one?
    struct stat info {};
    if (::fstatat(f.fd, e.leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode) ||
        static_cast<unsigned long long>(info.st_ino) != e.inode ||
        static_cast<long long>(info.st_size) != e.size ||
        static_cast<long long>(info.st_mtim.tv_sec) != e.seconds ||
        static_cast<long long>(info.st_mtim.tv_nsec) != e.nanoseconds) {
      // The file is gone or was changed since it was recorded. It loses its entry but is left
      // alone, for it may now hold someone else's data.
      continue;
    }
    const bool input =
        std::any_of(inputs_.begin(), inputs_.end(), [&](const Input& in) {
          return in.exists && in.identity.device == info.st_dev &&
                 in.identity.inode == info.st_ino;
        });
    if (!input) stale.push_back(e.leaf);
  }
  for (const Staged& s : staged_) {
    if (s.buffer || s.folder != folder || s.group.empty()) continue;
    ManifestEntry e;
    e.group = s.group;
    e.leaf = s.leaf;
    // This identity was taken on the temporary file and still holds for the target, because
    // rename() keeps inode, size and modification time.
    e.inode = s.identity.inode;
    e.size = s.identity.size;
    e.seconds = s.identity.modified.tv_sec;
    e.nanoseconds = s.identity.modified.tv_nsec;
    text += entryLine(e);
  }
  return text;
}

// Runs in two phases: first everything that can be prepared, standard output included, then the
// renames and removals. Output goes to the stream before any target is replaced, so a broken
// stream stops the commit with the old files still in place.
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
  // Everything that may fail or allocate comes first: every staged file
  // gets its hidden name, the manifests are staged, the paths to remove
  // are spelled. A fault here leaves every target as it was.
  for (Staged& s : staged_) {
    if (s.buffer) continue;
    name(s);
    if (s.fd >= 0) {
      const int fd = s.fd;
      s.fd = -1;
      if (::close(fd) != 0) failErrno(s.target, "cannot write: ", errno);
    }
  }
  std::size_t staleCount = 0;
  for (std::size_t i = 0; i < folders_.size(); ++i) {
    if (folders_[i].groups.empty()) continue;
    PendingManifest& m = manifests_.emplace_back();
    m.folder = i;
    std::vector<std::string> stale;
    const std::string text = manifestText(i, stale);
    for (const std::string& leaf : stale) {
      m.staleLeaves.push_back(leaf);
      m.stalePaths.push_back(folders_[i].path + "/" + leaf);
    }
    staleCount += stale.size();
    m.path = folders_[i].path + "/" + kManifest;
    std::string temporary = folders_[i].path + "/.ringfocus-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) failErrno(m.path, "cannot write: ", errno);
    m.temporary = std::move(temporary);
    // Path and listing are set before the text is written, so a failed write leaves a temporary
    // file that rollBack() knows about.
    m.listed = StagedPath(m.temporary, StagedPath::Kind::kFile);
    try {
      writeAll(fd, text, m.path);
    } catch (...) {
      ::close(fd);
      throw;
    }
    if (::close(fd) != 0) failErrno(m.path, "cannot write: ", errno);
  }
  // With the room made here, push_back() during the removals does not reallocate and cannot throw
  // in the middle of the commit.
  removed_.reserve(removed_.size() + staleCount);

  // The commit itself: renames and removals only, with the signals that
  // end a run held back until it is done.
  const CleanupSignalsBlocked blocked;
  for (Staged& s : staged_) {
    if (s.buffer) continue;
    // Each rename replaces its target in one step, but the series as a whole can stop midway. If
    // the third of a, b and c fails, the fault ends in "; already replaced: a b"; those two stay
    // new and c keeps its old content.
    if (::rename(s.temporary.c_str(), s.target.c_str()) != 0) {
      const int error = errno;
      std::string replaced;
      for (const Staged& done : staged_) {
        if (done.committed) replaced += " " + done.target;
      }
      fail(s.target, std::string("cannot rename: ") + std::strerror(error) +
                         (replaced.empty() ? "; nothing was replaced"
                                           : "; already replaced:" + replaced));
    }
    s.committed = true;
    s.listed.release();
  }
  for (PendingManifest& m : manifests_) {
    const Folder& f = folders_[m.folder];
    for (std::size_t k = 0; k < m.staleLeaves.size(); ++k) {
      // Removal comes after all outputs are in place. From here on failures raise no fault: only
      // files really removed enter removed_, and if the manifest cannot be renamed the old one
      // stays and rollBack() deletes the temporary one.
      if (::unlinkat(f.fd, m.staleLeaves[k].c_str(), 0) == 0)
        removed_.push_back(std::move(m.stalePaths[k]));
    }
    if (::rename(m.temporary.c_str(), m.path.c_str()) == 0) {
      m.listed.release();
      m.renamed = true;
    }
  }
  // The created folders now belong to the finished outputs; emptying the list keeps rollBack()
  // from trying to remove them.
  createdFolders_.clear();
  listedFolders_.clear();
}

// Runs after success as well as failure, and the flags decide what is left to undo: committed
// files and renamed manifests stay. Descriptors and buffers are reset as they are closed, so a
// second call does nothing to them. Each path is unlinked before its listing is released, so it
// stays listed while the file exists.
void OutputSet::rollBack() noexcept {
  for (Staged& s : staged_) {
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    if (s.buffer) std::fclose(s.buffer);
    s.buffer = nullptr;
    if (!s.committed && !s.temporary.empty()) ::unlink(s.temporary.c_str());
    s.listed.release();
  }
  for (PendingManifest& m : manifests_) {
    if (!m.renamed && !m.temporary.empty()) ::unlink(m.temporary.c_str());
    m.listed.release();
  }
  // Deepest first; a folder that holds anything stays.
  for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it)
    ::rmdir(it->c_str());
  createdFolders_.clear();
  listedFolders_.clear();
  // Closing the folders comes last because it also gives up their locks; until then no other run
  // that honours them can enter while temporary files are being removed.
  for (Folder& f : folders_) {
    if (f.fd >= 0) ::close(f.fd);
    f.fd = -1;
  }
}

}  // namespace ringfocus
