// The study's outputs, all or nothing: each is written to a temporary file
// beside its target, and only when every one is complete are they renamed
// into place. A set that is not committed removes its temporary files.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ringfocus::study {

class OutputFiles {
 public:
  OutputFiles() = default;
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;
  ~OutputFiles();

  // Opens the temporary file of `target`; StudyError (naming the target)
  // when it cannot be created.
  std::ofstream& open(const std::string& target);

  // Closes every file and renames each onto its target; StudyError when a
  // write or a rename failed (the temporary files are then removed, and
  // targets already renamed are left).
  void commit();

 private:
  struct Entry {
    std::string target, temporary;
    std::unique_ptr<std::ofstream> stream;
  };
  std::vector<Entry> entries_;
  bool committed_ = false;
};

}  // namespace ringfocus::study
