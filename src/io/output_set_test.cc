#include "io/output_set.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "io/fatal.h"

namespace ringfocus {
namespace {

namespace fs = std::filesystem;

class OutputSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (fs::temp_directory_path() / "ringfocus-outputs-XXXXXX").string();
    // mkdtemp() replaces the X's in place, so the string must be writable and holds the folder's
    // name only once the call has succeeded.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string path(const std::string& name) const {
    return (folder_ / name).string();
  }
  void put(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    // A file that cannot be opened reads as empty text, so read() alone does not tell a missing
    // file from an empty one; entries() does.
    std::ifstream file(path(name), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // Every entry under the folder, sorted, as paths relative to it.
  std::vector<std::string> entries() const {
    std::vector<std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(folder_))
      all.push_back(e.path().lexically_relative(folder_).string());
    // Directory iteration has no specified order; sorting makes the listing comparable with a
    // literal list.
    std::sort(all.begin(), all.end());
    return all;
  }
  // Flattens a FatalFault into "file: fault" for comparison. Another exception type passes through
  // and fails the test, and an action that does not throw gives "no fault", which matches none of
  // the expected texts.
  static std::string faultOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const FatalFault& fault) {
      return fault.fileName() + ": " + fault.fault();
    }
    return "no fault";
  }

  fs::path folder_;
};

TEST_F(OutputSetTest, TargetsChangeOnlyAtCommitAndKeepTheirMode) {
  put("old.html", "old page");
  ::chmod(path("old.html").c_str(), 0640);
  std::ostringstream standardOutput;
  {
    OutputSet set;
    const std::size_t page = set.add(path("old.html"));
    const std::size_t svg = set.add(path("svg/deep/a.svg"));
    const std::size_t out = set.add("-");
    set.write(page, "new ");
    set.write(svg, "<svg/>");
    set.finish(svg);
    // The page is continued after the svg is finished: finishing one output must not disturb
    // another that is still being written.
    set.write(page, "page");
    set.write(out, "to standard output");
    EXPECT_EQ(read("old.html"), "old page");
    EXPECT_EQ(standardOutput.str(), "");
    set.commit(standardOutput);
  }
  EXPECT_EQ(read("old.html"), "new page");
  EXPECT_EQ(read("svg/deep/a.svg"), "<svg/>");
  EXPECT_EQ(standardOutput.str(), "to standard output");
  struct stat info {};
  ASSERT_EQ(::stat(path("old.html").c_str(), &info), 0);
  // The mask drops the file type bits. Under a umask of 022 a new file would get 0644, so 0640
  // shows that the old mode was carried over.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // umask() can only be read by setting it, so it is set to 0 and put back at once. With 022 the
  // svg is expected to have 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ASSERT_EQ(::stat(path("svg/deep/a.svg").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask);
  EXPECT_EQ(entries(), (std::vector<std::string>{"old.html", "svg", "svg/deep",
                                                 "svg/deep/a.svg"}));
}

TEST_F(OutputSetTest, ASetNotCommittedLeavesEverythingAsItWas) {
  put("keep.html", "good page");
  std::ostringstream standardOutput;
  {
    OutputSet set;
    set.write(set.add(path("keep.html")), "half a pa");
    set.write(set.add(path("new/folders/x.csv")), "a,b\n");
    set.write(set.add("-"), "never shown");
  }
  EXPECT_EQ(read("keep.html"), "good page");
  // The listing includes folders, so this also shows that "new" and "new/folders" were removed
  // again.
  EXPECT_EQ(entries(), std::vector<std::string>{"keep.html"});
  EXPECT_EQ(standardOutput.str(), "");
}

TEST_F(OutputSetTest, RefusesWhatIsNotANewOrRegularFileBeforeWriting) {
  put("page.html", "page");
  put("afile", "not a folder");
  fs::create_directory(path("folder"));
  fs::create_symlink(path("page.html"), path("link.html"));
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> targets;
    std::string fault;
  };
  // The last two cases spell one file two ways. page.html exists and has an inode to compare;
  // new.json does not exist yet, so its two spellings must be matched without one.
  const Case cases[] = {
      {{path("link.html")},
       path("link.html") + ": is a symbolic link; refused"},
      {{path("folder")}, path("folder") + ": is a folder"},
      {{path("fifo")}, path("fifo") + ": is not a regular file"},
      {{"/dev/null"}, "/dev/null: is not a regular file"},
      {{path("afile/x.svg")},
       path("afile/x.svg") + ": cannot write: folder " + path("afile") +
           ": Not a directory"},
      {{"-", "-"}, "standard output: named for two outputs"},
      {{path("page.html"), path("folder/../page.html")},
       path("folder/../page.html") + ": named for two outputs"},
      {{path("new.json"), path("folder/../new.json")},
       path("folder/../new.json") + ": named for two outputs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targets.back());
    EXPECT_EQ(faultOf([&] {
                OutputSet set;
                for (const std::string& t : c.targets) set.add(t);
              }),
              c.fault);
  }
  EXPECT_EQ(read("page.html"), "page");
  // Some cases have their first target accepted before the second is refused, as with new.json;
  // that one must leave nothing behind either.
  EXPECT_EQ(entries(), (std::vector<std::string>{"afile", "fifo", "folder",
                                                 "link.html", "page.html"}));
}

TEST_F(OutputSetTest, AFolderThatMayNotBeWrittenGivesTheSystemsReason) {
  // Permission bits do not stop root, so the expected failure would not occur.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any folder";
  fs::create_directory(path("ro"));
  ::chmod(path("ro").c_str(), 0555);
  const std::string fault =
      faultOf([&] { OutputSet().add(path("ro/svg/a.svg")); });
  ::chmod(path("ro").c_str(), 0755);
  EXPECT_EQ(fault, path("ro/svg/a.svg") + ": cannot write: folder " +
                       path("ro/svg") + ": Permission denied");
}

// A run holds its folders against a second run; a writer that locks its
// own file instead (FolderLocks::kNone) shares the folder with others.
TEST_F(OutputSetTest, FolderLocksRefuseASecondRunUnlessLeftToTheFiles) {
  OutputSet run;
  run.write(run.add(path("a.csv")), "a");
  EXPECT_EQ(faultOf([&] { OutputSet().add(path("b.csv")); }),
            folder_.string() + ": file already open");
  OutputSet first(OutputSet::FolderLocks::kNone);
  OutputSet second(OutputSet::FolderLocks::kNone);
  first.write(first.add(path("c.csv")), "c");
  second.write(second.add(path("d.csv")), "d");
  std::ostringstream none;
  second.commit(none);
  first.commit(none);
  EXPECT_EQ(read("c.csv"), "c");
  EXPECT_EQ(read("d.csv"), "d");
  // Sets on several threads at once, each naming its staging as it commits.
  const std::vector<std::string> names = {"t0", "t1", "t2", "t3",
                                          "t4", "t5", "t6", "t7"};
  std::vector<std::thread> threads;
  for (const std::string& name : names) {
    threads.emplace_back([&] {
      OutputSet set(OutputSet::FolderLocks::kNone);
      set.write(set.add(path(name)), name);
      std::ostringstream out;
      set.commit(out);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::string& name : names) EXPECT_EQ(read(name), name);
}

TEST_F(OutputSetTest, AFailedRenameNamesWhatWasAlreadyReplaced) {
  put("a.html", "old a");
  OutputSet set;
  set.write(set.add(path("a.html")), "new a");
  set.write(set.add(path("b.json")), "new b");
  set.write(set.add(path("c.csv")), "new c");
  // b.json becomes a folder that holds a file: nothing can rename over it.
  fs::create_directories(path("b.json/x"));
  std::ostringstream standardOutput;
  EXPECT_EQ(faultOf([&] { set.commit(standardOutput); }),
            path("b.json") + ": cannot rename: Is a directory; already " +
                "replaced: " + path("a.html"));
  EXPECT_EQ(read("a.html"), "new a");
  EXPECT_FALSE(fs::exists(path("c.csv")));
}

// A staged file has no name until the commit (where the file system allows
// unnamed files, as /tmp does), so a run killed outright leaves nothing.
TEST_F(OutputSetTest, StagedFilesAreInvisibleUntilTheCommit) {
  OutputSet set;
  const std::size_t a = set.add(path("a.csv"));
  set.write(a, "a");
  set.finish(a);
  EXPECT_EQ(entries(), std::vector<std::string>{});
  std::ostringstream none;
  set.commit(none);
  EXPECT_EQ(entries(), std::vector<std::string>{"a.csv"});
}

// Each signal that ends a run removes what it staged under a name and the
// folders it created, then ends the process as the signal would. Seventy
// outputs are more than are kept open without a name, so most are named.
TEST_F(OutputSetTest, ASignalRemovesTheStagingAndTheCreatedFolders) {
  for (const int signal : kCleanupSignals) {
    SCOPED_TRACE(signal);
    // The signal has to end a whole process, so each one is raised in a child and the parent
    // inspects the result.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // SIGXFSZ dumps core by default; a zero limit keeps the child from leaving a core file.
      const struct rlimit noCore { 0, 0 };
      ::setrlimit(RLIMIT_CORE, &noCore);
      // Installed in the child only, which leaves the test runner's own signal handling alone. The
      // set is still alive when the signal is raised and its destructor does not run, so the
      // removal is the handler's work.
      installStagingCleanup();
      OutputSet set;
      for (int i = 0; i < 70; ++i) {
        const std::size_t n =
            set.add(path("new/deep/f" + std::to_string(i) + ".csv"));
        set.write(n, std::string(100, 'x'));
        set.finish(n);
      }
      ::raise(signal);
      ::_exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), signal);
    }
    // An empty listing also gives the next signal in the loop a fresh start.
    EXPECT_EQ(entries(), std::vector<std::string>{});
  }
}

// The files of a group that a later commit does not write are removed
// while they are the files the manifest lists; a file changed since, a
// file of another group and a file the run reads stay.
TEST_F(OutputSetTest, ACommitRemovesOnlyItsGroupsUnchangedStaleFiles) {
  std::ostringstream none;
  auto run = [&](const std::vector<std::string>& names,
                 const std::string& group) {
    OutputSet set;
    // Read by every run after the first, which wrote it.
    if (fs::exists(path("read.csv")))
      set.addInput(path("read.csv"), "the input");
    set.claim(folder_.string(), group);
    for (const std::string& n : names) {
      const std::size_t i = set.add(path(n), group);
      set.write(i, n + " of " + group);
    }
    set.commit(none);
    // The lambda returns by value, so the list is copied before the set is destroyed. That
    // destruction also releases the folder's lock, which the next run needs.
    return set.removed();
  };
  run({"d1-p1.csv", "d1-p2.csv", "d2-p1.csv", "edited.csv", "read.csv"}, "csv");
  run({"other.csv"}, "svg");
  put("edited.csv", "changed by hand");
  // Of the five files the first run listed, d1-p1.csv is written again, edited.csv has changed (17
  // bytes became 15) and read.csv is an input, which leaves two to remove.
  EXPECT_EQ(run({"d1-p1.csv"}, "csv"),
            (std::vector<std::string>{path("d1-p2.csv"), path("d2-p1.csv")}));
  EXPECT_EQ(entries(),
            (std::vector<std::string>{".ringfocus-manifest", "d1-p1.csv",
                                      "edited.csv", "other.csv", "read.csv"}));
  // A group with no file this time removes all of its own.
  EXPECT_EQ(run({}, "csv"), std::vector<std::string>{path("d1-p1.csv")});
  // other.csv is found only if the svg listing outlived the two csv commits made since.
  EXPECT_EQ(run({}, "svg"), std::vector<std::string>{path("other.csv")});
}

}  // namespace
}  // namespace ringfocus
