// Files written all or nothing: each output is staged in a new file in its
// target's folder and every staged file is put in place of its target only
// when all are complete. Until commit() no target changes; an OutputSet
// destroyed without a commit removes what it staged and the folders it
// created, so a run that fails leaves every file as it was.
//
// A staged file has no name where the file system allows it (O_TMPFILE):
// a run killed outright then leaves nothing. Otherwise it is a hidden
// ".ringfocus-XXXXXX" beside its target, listed for the programs' signal
// handlers (io/staging_cleanup.h), which remove it on SIGINT, SIGTERM,
// SIGHUP and SIGXFSZ.
//
// Each folder that receives an output is locked (flock on the folder, the
// lock the dialog takes on its files) from the first add() until the set
// is destroyed, so a second run into the same folder at once is refused
// with "file already open" and the folder holds one run's outputs.
// A writer of single files that holds each target's own lock (the module,
// whose threads may write different files into one folder at once) makes
// its set with FolderLocks::kNone: its folders are then not locked.
//
// Outputs of a group (a study's files, the viewer's CSV files) are listed
// after the commit in the folder's manifest ".ringfocus-manifest" with
// their inode, size and modification time. A later commit of the same
// group in that folder removes the files the manifest lists that it does
// not write itself, and only while each is still the file listed there:
// a file that merely has such a name, or was changed since, stays.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdio>
#include <ctime>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "io/staging_cleanup.h"

namespace ringfocus {

class OutputSet {
 public:
  // The name that stands for standard output.
  static constexpr std::string_view kStandardOutput = "-";

  enum class FolderLocks { kEach, kNone };

  OutputSet() = default;
  explicit OutputSet(FolderLocks locks)
      : lockFolders_(locks == FolderLocks::kEach) {}
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;
  ~OutputSet();

  // A file the run reads: no output may be it (the same device and inode,
  // or the same path) and none is removed as stale. `role` names it in the
  // refusal, for example "the pattern file": "OUT: refused: it is the
  // pattern file (IN)". Give every input before the first add().
  void addInput(const std::string& path, const std::string& role);

  // A file that a program run on these outputs will write (the dialog on an
  // answers file): refused as add() refuses a target that is an input, a
  // symbolic link followed as that program will follow it. Nothing else is
  // done with it.
  void refuseLaterTarget(const std::string& target) const;

  // Adds a target and returns its index for write(). Refused (FatalFault
  // naming the target, nothing written): a target that is one of the
  // inputs; a symbolic link, a folder, a FIFO, a device or anything else
  // but a regular file; a target named twice (the same file by two names
  // too) or standard output twice; a folder on the way that cannot be
  // created; a folder another run holds ("file already open"). Missing
  // folders are created. `group`, when not empty, lists the target in its
  // folder's manifest (see above). The reasons are the system's.
  std::size_t add(const std::string& target, const std::string& group = {});

  // Claims `group` in `folder` without a target there (created and locked
  // as by add()): the commit removes the group's listed files that this
  // run does not write, even when it writes none there.
  void claim(const std::string& folder, const std::string& group);

  // Appends bytes to the staged file of a target; FatalFault on a failed
  // write (a full disk: "No space left on device").
  void write(std::size_t index, std::string_view bytes);
  // Releases a target's staged file once it is complete, so a set of many
  // outputs keeps few open; a later write() is a programming error.
  void finish(std::size_t index);

  // Copies the standard output's staged bytes to `standardOutput`, then,
  // with the cleanup signals held back, puts every staged file in place of
  // its target in the order added (each keeps the mode of the file it
  // replaces; a new file: 0666 less the umask), removes the stale files of
  // the claimed groups and writes the manifests. FatalFault when a copy or
  // a rename fails; the fault names what was already replaced, and what
  // was not yet renamed is removed.
  void commit(std::ostream& standardOutput);

  // The targets replaced by commit(), in order, as canonical paths.
  const std::vector<std::string>& targets() const { return targetNames_; }
  // The stale files commit() removed, as paths in their folder's spelling.
  const std::vector<std::string>& removed() const { return removed_; }

 private:
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
  };
  struct Input {
    Identity identity;
    bool exists = false;
    std::string canonical, path, role;
  };
  struct Folder {
    std::string path, canonical;
    int fd = -1;  // open and locked
    std::vector<std::string> groups;
  };
  struct Staged {
    std::string target, leaf, group, temporary;  // temporary: named staging
    std::size_t folder = 0;
    int fd = -1;
    bool anonymous = false;  // O_TMPFILE: no name until commit
    StagedPath listed;
    std::FILE* buffer = nullptr;  // standard output's staged bytes
    Identity identity;
    bool committed = false;
  };

  struct PendingManifest {
    std::size_t folder = 0;
    std::string path, temporary;
    StagedPath listed;
    std::vector<std::string> staleLeaves, stalePaths;
    bool renamed = false;
  };

  std::size_t folderOf(const std::string& folder, const std::string& target);
  void createFolders(const std::string& folder, const std::string& target);
  void stage(Staged& staged, mode_t mode);
  void name(Staged& staged);
  void refuseInput(const std::string& target, const std::string& canonical,
                   const struct ::stat* info) const;
  std::string manifestText(std::size_t folder,
                           std::vector<std::string>& stale) const;
  void rollBack() noexcept;

  std::vector<Input> inputs_;
  std::vector<Folder> folders_;
  std::vector<Staged> staged_;
  std::vector<PendingManifest> manifests_;
  std::vector<std::string> targetNames_, removed_;
  std::vector<std::string> createdFolders_;  // in creation order
  std::vector<StagedPath> listedFolders_;
  std::size_t anonymousOpen_ = 0;
  bool lockFolders_ = true;
};

}  // namespace ringfocus
