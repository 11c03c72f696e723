#include "io/disk_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "io/fatal.h"

namespace ringfocus {
namespace {

namespace fs = std::filesystem;

class DiskFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (fs::temp_directory_path() / "ringfocus-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
  }

  std::string path(const std::string& name) {
    return (folder_ / name).string();
  }
  static std::string read(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  static void writeFile(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }
  static std::string faultOf(DiskFileSystem& files, const std::string& name) {
    try {
      files.open(name);
    } catch (const FatalFault& fault) {
      EXPECT_EQ(fault.fileName(), name);
      return fault.fault();
    }
    return "opened";
  }

  fs::path folder_;
  DiskFileSystem files_;
};

TEST_F(DiskFilesTest, NewFileIsCreatedEmpty) {
  std::string name = path("new.txt");
  files_.open(name)->close();
  EXPECT_TRUE(fs::exists(name));
  EXPECT_EQ(read(name), "");
}

TEST_F(DiskFilesTest, OpenFailuresNameTheirFault) {
  EXPECT_EQ(faultOf(files_, path("missing/report.txt")), "file not found");
  EXPECT_EQ(faultOf(files_, path(std::string(300, 'n'))),
            "file name specification error");
  EXPECT_EQ(faultOf(files_, std::string("a\0b", 3)),
            "file name specification error");
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  EXPECT_EQ(faultOf(files_, path("fifo")), "no such device");
}

// A file to read is refused with the text its opening for writing gets.
TEST_F(DiskFilesTest, ReadingIsRefusedAsWritingIs) {
  const std::string kNames[] = {path("missing/pattern.txt"),
                                path(std::string(300, 'n')),
                                std::string("a\0b", 3), "", folder_.string()};
  for (const std::string& name : kNames) {
    SCOPED_TRACE(name);
    const std::string expected = faultOf(files_, name);
    ASSERT_NE(expected, "opened");
    try {
      files_.read(name);
      ADD_FAILURE() << "read";
    } catch (const FatalFault& fault) {
      EXPECT_EQ(fault.fault(), expected);
      EXPECT_EQ(fault.fileName(), name);
    }
  }
}

TEST_F(DiskFilesTest, AFifoWithoutAWriterReadsEmptyAtOnce) {
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  auto reader = files_.read(path("fifo"));
  std::string line;
  EXPECT_FALSE(reader->next(line));
}

TEST_F(DiskFilesTest, TheOpenReportCannotBeOpenedAgainAsAnExport) {
  std::string name = path("report.txt");
  auto report = files_.open(name);
  report->line("kept");
  EXPECT_EQ(faultOf(files_, name), "file already open");
  report->close();
  EXPECT_EQ(read(name), "kept\r\n");
  EXPECT_EQ(faultOf(files_, name), "opened");  // free again once closed
}

// The system may report a lost write only when the file is closed; here the
// descriptor is taken away behind the file's back, so closing it fails.
// Two file systems stand for two runs: each holds the files it has open,
// the other is refused them untouched, and the hold ends with the file.
TEST_F(DiskFilesTest, AFileAnotherRunHoldsIsRefusedUntouched) {
  const std::string name = path("r.txt");
  writeFile(name, "an earlier report\r\n");
  auto held = files_.open(name);
  DiskFileSystem otherRun;
  EXPECT_EQ(faultOf(otherRun, name), "file already open");
  // Refusing its own second opening closes a descriptor of the file; the
  // hold stays.
  EXPECT_EQ(faultOf(files_, name), "file already open");
  EXPECT_EQ(faultOf(otherRun, name), "file already open");
  EXPECT_EQ(read(name), "an earlier report\r\n");
  held->line(" first");
  held->close();
  auto taken = otherRun.open(name);
  taken->line(" second");
  taken->close();
  EXPECT_EQ(read(name), " second\r\n");
  // Devices are shared, not held.
  auto first = files_.open("/dev/null");
  EXPECT_NO_THROW(otherRun.open("/dev/null"));
}

TEST_F(DiskFilesTest, AFailedCloseIsAWriteFailureNamingTheFile) {
  const std::string name = path("report.txt");
  auto file = files_.open(name);
  file->line("kept");
  file->flush();
  int descriptor = -1;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (fs::read_symlink(entry.path(), error) == fs::path(name))
      descriptor = std::stoi(entry.path().filename().string());
  }
  ASSERT_GE(descriptor, 0);
  ASSERT_EQ(::close(descriptor), 0);
  try {
    file->close();
    FAIL() << "a failed close must not pass silently";
  } catch (const FatalFault& fault) {
    EXPECT_EQ(fault.fault(), "write failure (Bad file descriptor)");
    EXPECT_EQ(fault.fileName(), name);
  }
  EXPECT_NO_THROW(file->close());
  EXPECT_EQ(read(name), "kept\r\n");
  EXPECT_EQ(faultOf(files_, name), "opened") << "released all the same";
}

TEST_F(DiskFilesTest, ReadOnlyFileIsRefusedWhenOpened) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  std::string name = path("locked.txt");
  writeFile(name, "keep me\r\n");
  fs::permissions(name, fs::perms::owner_read, fs::perm_options::replace);
  EXPECT_EQ(faultOf(files_, name), "write to READONLY file");
  EXPECT_EQ(read(name), "keep me\r\n");
  fs::permissions(name, fs::perms::none, fs::perm_options::replace);
  EXPECT_EQ(faultOf(files_, name), "access not allowed");
}

TEST_F(DiskFilesTest, LongNamesAreUsedWholeUpToThePathLimit) {
  const std::string name = path(std::string(120, 'n') + ".txt");
  files_.open(name)->line("whole");
  EXPECT_EQ(read(name), "whole\r\n");
  EXPECT_EQ(faultOf(files_, path(std::string(PATH_MAX, 'p'))),
            "file name specification error");
}

// A report that grows until the disk is full ends on a whole line: the
// write the system takes only part of is cut back to its last line end. A
// file size limit stops the write as a full disk would, in a child.
TEST_F(DiskFilesTest, AWriteCutShortEndsTheFileOnAWholeLine) {
  const std::string name = path("grown.txt");
  for (const long limit : {10050L, 65536L + 50, 150001L}) {
    SCOPED_TRACE(limit);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const struct rlimit size {
        static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)
      };
      ::setrlimit(RLIMIT_FSIZE, &size);
      DiskFileSystem files;
      try {
        std::unique_ptr<LineFile> file = files.open(name);
        for (int i = 0; i < 5000; ++i) file->line(std::string(98, 'x'));
        file->close();
      } catch (const FatalFault&) {
        ::_exit(0);
      }
      ::_exit(1);  // the limit was not met
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto size = static_cast<long>(fs::file_size(name));
    // Lines of 98 characters and CR LF: the last whole line below the limit.
    EXPECT_EQ(size, limit / 100 * 100);
  }
}

}  // namespace
}  // namespace ringfocus
