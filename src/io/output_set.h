// Files written all or nothing: each output is staged in a new file beside
// its target and every staged file is renamed over its target only when
// all are complete. Until commit() no target changes; an OutputSet
// destroyed without a commit removes what it staged and the folders it
// created, so a run that fails leaves every file as it was.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace ringfocus {

class OutputSet {
 public:
  // The name that stands for standard output.
  static constexpr std::string_view kStandardOutput = "-";

  OutputSet() = default;
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;
  ~OutputSet();

  // Adds a target and returns its index for write(). Refused (FatalFault
  // naming the target, nothing written): a target that is a symbolic link,
  // a folder, a FIFO, a device or anything else but a regular file; a
  // target named twice (the same file by two names too) or standard output
  // twice; a folder on the way that cannot be created. Missing folders
  // are created. The reasons are the system's.
  std::size_t add(const std::string& target);

  // Appends bytes to the staged file of a target; FatalFault on a failed
  // write (a full disk: "No space left on device").
  void write(std::size_t index, std::string_view bytes);
  // Releases a target's staged file once it is complete, so a set of many
  // outputs keeps few open; a later write() is a programming error.
  void finish(std::size_t index);

  // Copies the standard output's staged bytes to `standardOutput`, then
  // renames every staged file over its target, in the order added; each
  // keeps the mode of the file it replaces (a new file: 0666 less the
  // umask). FatalFault when a copy or a rename fails; the fault names what
  // was already replaced, and what was not yet renamed is removed.
  void commit(std::ostream& standardOutput);

  // The targets replaced by commit(), in order (standard output as "-").
  const std::vector<std::string>& targets() const { return targetNames_; }

 private:
  struct Staged {
    std::string target, temporary;  // temporary empty for standard output
    int fd = -1;
    std::FILE* buffer = nullptr;  // standard output's staged bytes
    bool committed = false;
  };

  void createFolders(const std::string& folder, const std::string& target);
  void rollBack() noexcept;

  std::vector<Staged> staged_;
  std::vector<std::string> targetNames_;
  std::vector<std::string> createdFolders_;  // in creation order
  std::vector<std::pair<unsigned long, unsigned long>> existing_;
};

}  // namespace ringfocus
