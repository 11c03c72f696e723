// What the disk and the in-memory file systems promise alike: when pending
// lines reach the file, which fault a failed write states, and what a closed
// or destroyed file does. Every case runs on both.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>

#include "io/buffered_file.h"
#include "io/disk_files.h"
#include "io/fatal.h"
#include "io/memory_files.h"

namespace ringfocus {
namespace {

namespace fs = std::filesystem;

// Files in a fresh temporary folder; /dev/full stands for a full disk.
class DiskBed {
 public:
  DiskBed() {
    std::string pattern =
        (fs::temp_directory_path() / "ringfocus-buffered-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("tmp");
    folder_ = pattern;
  }
  ~DiskBed() { fs::remove_all(folder_); }

  FileSystem& files() { return files_; }
  std::string name(const std::string& base) {
    return (folder_ / base).string();
  }
  std::string fullDisk() { return "/dev/full"; }
  void create(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }
  std::string content(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

 private:
  fs::path folder_;
  DiskFileSystem files_;
};

// A file of no capacity stands for a full disk.
class MemoryBed {
 public:
  FileSystem& files() { return files_; }
  std::string name(const std::string& base) { return base; }
  std::string fullDisk() {
    files_.limitSize("full.txt", 0);
    return "full.txt";
  }
  void create(const std::string& name, const std::string& text) {
    files_.create(name, text);
  }
  std::string content(const std::string& name) { return files_.content(name); }

 private:
  MemoryFileSystem files_;
};

template <typename Bed>
class FileSystemsTest : public ::testing::Test {
 protected:
  Bed bed_;
};

using Beds = ::testing::Types<DiskBed, MemoryBed>;
struct BedNames {
  template <typename Bed>
  static std::string GetName(int) {
    return std::is_same_v<Bed, DiskBed> ? "Disk" : "Memory";
  }
};
TYPED_TEST_SUITE(FileSystemsTest, Beds, BedNames);

constexpr std::size_t kLimit = BufferedLineFile::kPendingLimit;

TYPED_TEST(FileSystemsTest, LinesWaitUntilFlushedAndTheFirstCutsTheOldContent) {
  auto& bed = this->bed_;
  const std::string name = bed.name("report.txt");
  bed.create(name, "an earlier run's report\r\n");
  auto file = bed.files().open(name);
  EXPECT_EQ(bed.content(name), "an earlier run's report\r\n");
  file->line(" Displaced axis");
  EXPECT_EQ(bed.content(name), "") << "the first line replaces the old content";
  file->flush();
  EXPECT_EQ(bed.content(name), " Displaced axis\r\n");
  file->line("");
  file->line("trailing  ");
  EXPECT_EQ(bed.content(name), " Displaced axis\r\n");
  file->close();
  EXPECT_EQ(bed.content(name), " Displaced axis\r\n\r\ntrailing  \r\n");
}

// Lines of 1024 bytes with their CR LF: the 64th brings 64 KiB.
TYPED_TEST(FileSystemsTest, SixtyFourKiBPendingAreWrittenAtOnce) {
  auto& bed = this->bed_;
  const std::string name = bed.name("table.txt");
  auto file = bed.files().open(name);
  const std::string row(1022, 'x');
  for (std::size_t i = 1; i < kLimit / 1024; ++i) file->line(row);
  EXPECT_EQ(bed.content(name), "");
  file->line(row);
  EXPECT_EQ(bed.content(name).size(), kLimit);
  file->line("last");
  EXPECT_EQ(bed.content(name).size(), kLimit);
  file->close();
  EXPECT_EQ(bed.content(name).size(), kLimit + 6);
}

TYPED_TEST(FileSystemsTest, FlushingTheFileSystemWritesEveryOpenFile) {
  auto& bed = this->bed_;
  auto report = bed.files().open(bed.name("r.txt"));
  auto exported = bed.files().open(bed.name("e.txt"));
  auto closed = bed.files().open(bed.name("c.txt"));
  report->line("report");
  exported->line("export");
  closed->close();
  bed.files().flushOpenFiles();
  EXPECT_EQ(bed.content(bed.name("r.txt")), "report\r\n");
  EXPECT_EQ(bed.content(bed.name("e.txt")), "export\r\n");
  exported.reset();  // a destroyed file leaves the list
  bed.files().flushOpenFiles();
}

// Wherever a write meets the full disk, the fault is the same.
struct FailureCase {
  const char* name;
  std::function<void(LineFile&)> write;
};

const FailureCase kFailureCases[] = {
    {"at a flush",
     [](LineFile& file) {
       file.line("lost");
       file.flush();
     }},
    {"at close",
     [](LineFile& file) {
       file.line("lost");
       file.close();
     }},
    {"at 64 KiB pending",
     [](LineFile& file) {
       for (std::size_t i = 0; i < kLimit / 1024; ++i)
         file.line(std::string(1022, 'x'));
     }},
};

TYPED_TEST(FileSystemsTest, AFailedWriteNamesTheSystemsReasonAndTheFile) {
  auto& bed = this->bed_;
  for (const FailureCase& test : kFailureCases) {
    SCOPED_TRACE(test.name);
    const std::string name = bed.fullDisk();
    auto file = bed.files().open(name);
    try {
      test.write(*file);
      ADD_FAILURE() << "a write to a full disk must not pass silently";
    } catch (const FatalFault& fault) {
      EXPECT_EQ(fault.fault(), "write failure (No space left on device)");
      EXPECT_EQ(fault.fileName(), name);
    }
    // The failed lines are not tried again: closing (once or twice) and
    // destroying the file raise nothing more.
    EXPECT_NO_THROW(file->close());
    EXPECT_NO_THROW(file->close());
  }
}

TYPED_TEST(FileSystemsTest, ADestroyedFileWritesWhatItCanAndNeverThrows) {
  auto& bed = this->bed_;
  const std::string name = bed.name("export.txt");
  const std::string full = bed.fullDisk();
  try {
    auto exported = bed.files().open(name);
    auto failing = bed.files().open(full);
    exported->line("written before the fault");
    failing->line("lost");
    throw FatalFault("end-of-file during read");  // unwinds both files
  } catch (const FatalFault& fault) {
    EXPECT_EQ(fault.fault(), "end-of-file during read");
  }
  EXPECT_EQ(bed.content(name), "written before the fault\r\n");
}

// A closed handle is finished with: a line written to it is a programming
// error (asserted; dropped where asserts are off), even after the same file
// was opened again through another handle.
TYPED_TEST(FileSystemsTest, AClosedHandleNeverWritesAgain) {
  auto& bed = this->bed_;
  const std::string name = bed.name("e.txt");
  auto stale = bed.files().open(name);
  stale->line("first export");
  stale->close();
  auto fresh = bed.files().open(name);
  fresh->line("second export");
  EXPECT_DEBUG_DEATH(stale->line("late"), "closed file");
  stale->close();
  stale.reset();
  fresh->line("its last line");
  EXPECT_THROW(bed.files().open(name), FatalFault) << "still open";
  fresh->close();
  EXPECT_EQ(bed.content(name), "second export\r\nits last line\r\n");
}

}  // namespace
}  // namespace ringfocus
