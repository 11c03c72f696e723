// What the disk and the in-memory file systems promise alike: when pending
// lines reach the file, which fault a failed write states, what a closed
// or destroyed file does, and how a file is read back line by line. Every
// case runs on both.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "io/buffered_file.h"
#include "io/disk_files.h"
#include "io/fatal.h"
#include "io/memory_files.h"

namespace ringfocus {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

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
  // A name that exists but cannot be read, or "" where none can be made.
  std::string unreadable() {
    if (::geteuid() == 0) return "";  // root reads any file
    const std::string name = this->name("locked.txt");
    create(name, "secret\n");
    fs::permissions(name, fs::perms::none);
    return name;
  }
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
  std::string unreadable() {
    files_.create("locked.txt", "secret\n");
    files_.refuseOpen("locked.txt", "access not allowed");
    return "locked.txt";
  }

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

// Every line of a file read back, or the fault that stopped the reading
// with the lines delivered before it.
struct ReadBack {
  std::vector<std::string> lines;
  std::string fault;
  std::string faultName;
  // The lines the reader said had no line end, by index.
  std::vector<std::size_t> unended;
};

ReadBack readBack(FileSystem& files, const std::string& name) {
  ReadBack result;
  try {
    auto reader = files.read(name);
    std::string line = "stale";
    while (reader->next(line)) {
      if (reader->lastLineUnended())
        result.unended.push_back(result.lines.size());
      result.lines.push_back(line);
    }
    EXPECT_EQ(line, "") << "the end leaves the line empty";
    EXPECT_FALSE(reader->next(line)) << "and stays the end";
  } catch (const FatalFault& fault) {
    result.fault = fault.fault();
    result.faultName = fault.fileName();
  }
  return result;
}

// A line of n characters whose last one tells where it ends.
std::string longLine(std::size_t n) { return std::string(n - 1, 'x') + "y"; }

struct LinesCase {
  const char* what;
  std::string content;
  std::vector<std::string> lines;
};

const LinesCase kLinesCases[] = {
    {"LF", "one\ntwo\n", {"one", "two"}},
    {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
    {"mixed ends", "one\r\ntwo\nthree\r\n", {"one", "two", "three"}},
    {"no end on the last line", "one\ntwo", {"one", "two"}},
    {"a CR alone ends no line", "one\rtwo\n", {"one\rtwo"}},
    {"a CR before the end of the file", "one\r", {"one"}},
    {"empty lines", "\n\r\n \n", {"", "", " "}},
    {"an empty file", "", {}},
    {"blanks and NUL kept", "  a\tb \0c\n"s, {"  a\tb \0c"s}},
    // The reader takes the file in 64 KiB pieces; lines run across them.
    {"a line across pieces",
     longLine(100000) + "\nlast",
     {longLine(100000), "last"}},
    {"CR and LF in two pieces",
     longLine(65535) + "\r\nlast",
     {longLine(65535), "last"}},
    {"the longest line", longLine(1 << 20) + "\r\n", {longLine(1 << 20)}},
};

TYPED_TEST(FileSystemsTest, ReadsLinesEndedByLFOrCRLF) {
  auto& bed = this->bed_;
  const std::string name = bed.name("pattern.txt");
  for (const LinesCase& test : kLinesCases) {
    SCOPED_TRACE(test.what);
    bed.create(name, test.content);
    const ReadBack back = readBack(bed.files(), name);
    EXPECT_EQ(back.fault, "");
    EXPECT_EQ(back.lines, test.lines);
    // Only a last line can lack its line end, and it does when the file
    // does not end in LF.
    std::vector<std::size_t> unended;
    if (!test.content.empty() && test.content.back() != '\n')
      unended.push_back(test.lines.size() - 1);
    EXPECT_EQ(back.unended, unended);
  }
}

// Bounds of 4 characters a line and 12 bytes a file: the lines before the
// one beyond a bound are read, then the file is refused.
struct BoundCase {
  const char* what;
  std::string content;
  std::vector<std::string> linesBefore;
  bool refused;
};

const BoundCase kBoundCases[] = {
    {"lines at the bound", "abcd\nefgh\r\n", {"abcd", "efgh"}, false},
    {"a line beyond it", "abc\nabcde\nz\n", {"abc"}, true},
    {"beyond it without a line end", "ab\nabcde", {"ab"}, true},
    {"a file at its bound",
     "a\nb\nc\nd\ne\nf\n",
     {"a", "b", "c", "d", "e", "f"},
     false},
    {"a file beyond it", "a\nb\nc\nd\ne\nf\ng", {}, true},
};

TYPED_TEST(FileSystemsTest, ALineOrFileBeyondItsBoundIsTooLarge) {
  auto& bed = this->bed_;
  const std::string name = bed.name("study.txt");
  bed.files().setReadLimits({4, 12});
  for (const BoundCase& test : kBoundCases) {
    SCOPED_TRACE(test.what);
    bed.create(name, test.content);
    const ReadBack back = readBack(bed.files(), name);
    EXPECT_EQ(back.lines, test.linesBefore);
    EXPECT_EQ(back.fault, test.refused ? "file too large" : "");
    EXPECT_EQ(back.faultName, test.refused ? name : "");
  }
}

TYPED_TEST(FileSystemsTest, TheStatedLineBoundHolds) {
  auto& bed = this->bed_;
  const std::string name = bed.name("long.txt");
  bed.create(name, "first\n" + longLine((1 << 20) + 1) + "\n");
  const ReadBack back = readBack(bed.files(), name);
  EXPECT_EQ(back.lines, std::vector<std::string>{"first"});
  EXPECT_EQ(back.fault, "file too large");
}

TYPED_TEST(FileSystemsTest, ReadingFailsWithTheTextsOfOpening) {
  auto& bed = this->bed_;
  const std::string missing = bed.name("absent.txt");
  EXPECT_EQ(readBack(bed.files(), missing).fault, "file not found");
  EXPECT_EQ(readBack(bed.files(), missing).faultName, missing);
  EXPECT_EQ(readBack(bed.files(), bed.name("nodir/x.txt")).fault,
            "file not found");
  if (const std::string locked = bed.unreadable(); !locked.empty()) {
    EXPECT_EQ(readBack(bed.files(), locked).fault, "access not allowed");
  }
}

TYPED_TEST(FileSystemsTest, AFileHeldForWritingCanBeRead) {
  auto& bed = this->bed_;
  const std::string name = bed.name("report.txt");
  auto file = bed.files().open(name);
  file->line(" Displaced axis");
  file->flush();
  auto reader = bed.files().read(name);
  std::string line;
  ASSERT_TRUE(reader->next(line));
  EXPECT_EQ(line, " Displaced axis");
  file->close();
}

}  // namespace
}  // namespace ringfocus
