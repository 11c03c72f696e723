// The viewer on the report of a whole session of the dialog, with every
// section kind, and on reports that are not reports or cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "io/version.h"
#include "session.h"
#include "view/view_program.h"

namespace ringfocus::view {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every CR LF as it is on disk, so texts can be compared byte for byte. A file
// that cannot be opened reads as an empty string, so a later search for expected text in it fails
// instead of throwing.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Splits at LF and drops one CR before it, so the report's CR LF lines and the viewer's LF lines
// come out alike. A last line without LF still counts as a line; an empty text gives none.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// What one viewer run returned and printed. The tests below expect status 0 for a finished run and
// 2 for a refused or failed one.
struct ViewRun {
  int status;
  std::string out, err;
};

// Runs the viewer inside the test process with string streams for its two outputs, so a test can
// tell file names on the output from messages on the errors.
ViewRun view(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = runViewer(args, out, err);
  return {status, out.str(), err.str()};
}

// The report of the session in tests/view/whole_session.txt, in a fresh
// folder of its own.
class ViewSessionTest : public ::testing::Test {
 protected:
  // The session runs once for the whole suite, since each test needs only its text. The tests must
  // not change the shared string: those that need a damaged report edit a copy and write it over
  // their own file.
  static void SetUpTestSuite() {
    const std::string answers =
        slurp(fs::path(RINGFOCUS_SOURCE_DIR) / "tests/view/whole_session.txt");
    const testing::SessionResult run = testing::runSession(answers);
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    // Copied to the heap because `run` and its files end with this function, while the text must
    // last until TearDownTestSuite deletes it.
    report_ = new std::string(run.files.content("r.txt"));
  }
  static void TearDownTestSuite() { delete report_; }

  void SetUp() override {
    // The process id and the test's name keep apart tests that run at the same time in several
    // processes. Process ids come round again, so what an earlier process may have left under the
    // same name is removed before the folder is made.
    dir_ = fs::temp_directory_path() /
           ("ringfocus-view-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    reportPath_ = (dir_ / "session.rep").string();
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // viewer opens it.
    std::ofstream(reportPath_, std::ios::binary) << *report_;
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string* report_;
  fs::path dir_;
  std::string reportPath_;
};
std::string* ViewSessionTest::report_ = nullptr;

TEST_F(ViewSessionTest, WritesThePageBesideTheReportAndNamesEveryFile) {
  // No -o is given, so the page takes the report's place and name with another ending: session.rep
  // gives session.html. The names come out page first, then the SVG files, then the JSON file,
  // which is why front and back are checked below.
  const ViewRun run = view({reportPath_, "--svg", (dir_ / "svg").string(),
                            "--json", (dir_ / "r.json").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> names = lines(run.out);
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names.front(), (dir_ / "session.html").string());
  EXPECT_EQ(names.back(), (dir_ / "r.json").string());
  const std::string page = slurp(dir_ / "session.html");
  // One <svg> per figure, each with its own SVG file; nothing fetched.
  std::size_t svgs = 0, figures = 0;
  // Stepping one character past each match keeps the search from finding the same tag again for
  // ever. Closing tags do not count, as "</svg" does not contain "<svg".
  for (std::size_t at = 0; (at = page.find("<svg", at)) != std::string::npos;
       ++at)
    ++svgs;
  for (std::size_t at = 0; (at = page.find("<figure", at)) != std::string::npos;
       ++at)
    ++figures;
  EXPECT_EQ(svgs, figures);
  EXPECT_EQ(svgs, names.size() - 2);  // page and JSON besides the SVG files
  EXPECT_EQ(page.find("http://"), page.find("http://www.w3.org/2000/svg"));
  EXPECT_EQ(page.find("https://"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  for (const char* name : {"design1-cross-section.svg", "design1-machining.svg",
                           "design1-illumination2.svg", "design1-pattern3.svg",
                           "design1-sweep.svg", "design2-sweep.svg",
                           "design3-cross-section.svg"}) {
    EXPECT_TRUE(fs::exists(dir_ / "svg" / name)) << name;
  }
  const std::string json = slurp(dir_ / "r.json");
  // These two need a session that sweeps the level and that asks for an angular table with
  // absolute levels; a change to whole_session.txt has to keep both.
  EXPECT_NE(json.find("\"vary\": \"level\""), std::string::npos);
  EXPECT_NE(json.find("\"normalized\": false"), std::string::npos);
}

// The page and --svg show the same figures in one order: sections in page
// order, each feed's illumination before its patterns, which are numbered
// through the design.
TEST_F(ViewSessionTest, SvgFilesComeInThePagesOrder) {
  const ViewRun run = view({reportPath_, "--svg", (dir_ / "svg").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> files;
  for (const std::string& name : lines(run.out)) {
    // The stem drops the folder and ".svg", which leaves the same text as the figure's id in the
    // page: svg/design1-sweep.svg becomes design1-sweep.
    if (name.ends_with(".svg")) files.push_back(fs::path(name).stem());
  }
  const std::string page = slurp(dir_ / "session.html");
  std::vector<std::string> onPage;
  const std::string mark = "<figure id=\"";
  for (std::size_t at = 0; (at = page.find(mark, at)) != std::string::npos;) {
    // From just past the opening quote, the id runs to the next quote. Moving `at` there also lets
    // the loop's next search go on to the following figure.
    at += mark.size();
    onPage.push_back(page.substr(at, page.find('"', at) - at));
  }
  // Written out in full, so that a change of order fails even if the page and the files change
  // together. A change to the session's answers that adds or drops a section needs this list
  // changed too.
  const std::vector<std::string> expected = {
      "design1-cross-section", "design1-cross-detail",  "design1-machining",
      "design1-illumination1", "design1-pattern1",      "design1-pattern2",
      "design1-pattern3",      "design1-illumination2", "design1-sweep",
      "design2-cross-section", "design2-cross-detail",  "design2-illumination1",
      "design2-pattern1",      "design2-sweep",         "design3-cross-section",
      "design3-cross-detail"};
  EXPECT_EQ(onPage, expected);
  EXPECT_EQ(files, expected);
  // Each file gives its size, the view box's, so it opens at that size.
  for (const std::string& name : files) {
    const std::string svg = slurp(dir_ / "svg" / (name + ".svg"));
    const std::size_t w = svg.find(" width=\""), h = svg.find(" height=\"");
    const std::size_t box = svg.find(" viewBox=\"0 0 ");
    // A search that finds nothing returns the largest size_t, so a missing width or height fails
    // here as well as one that comes after the view box.
    ASSERT_LT(std::max(w, h), box) << name;
    // The offsets 8, 9 and 14 are the lengths of the three search texts. With width="640" and
    // height="480" the size becomes "640 480", and the eight characters after "0 0 " in the view
    // box must be those seven and the closing quote, so a longer number such as 4800 does not
    // pass.
    const std::string size = svg.substr(w + 8, svg.find('"', w + 8) - w - 8) +
                             " " +
                             svg.substr(h + 9, svg.find('"', h + 9) - h - 9);
    EXPECT_EQ(svg.substr(box + 14, size.size() + 1), size + "\"") << name;
  }
  // Figures are numbered per design in the same order.
  EXPECT_NE(page.find("<b>Figure 1.4.</b> Feed 1:"), std::string::npos);
  // The numbers follow from the list above: design 1's first illumination is its fourth entry and
  // its first pattern the fifth, and design 2's sweep is that design's fifth.
  EXPECT_LT(page.find("<b>Figure 1.4.</b> Feed 1:"),
            page.find("<b>Figure 1.5.</b> U-space pattern"));
  EXPECT_NE(page.find("<b>Figure 2.5.</b> Spillover"), std::string::npos);
}

// -?digits.digits, as a fixed-point field prints a number.
bool isNumber(const std::string& t) {
  std::size_t i = t.starts_with('-') ? 1 : 0;
  const std::size_t point = t.find('.');
  if (point == std::string::npos || point + 1 >= t.size()) return false;
  for (; i < t.size(); ++i) {
    if (i != point && (t[i] < '0' || t[i] > '9')) return false;
  }
  return true;
}

// A field's text without its padding is a number, asterisks, NaN or an
// infinity cut to the field.
bool isField(const std::string& t) {
  // Must come first: an empty text has no character other than an asterisk and is also a prefix of
  // "Infinity", so either test below would accept it.
  if (t.empty()) return false;
  if (isNumber(t) || t == "NaN") return true;
  if (t.find_first_not_of('*') == std::string::npos) return true;
  // The prefix test takes an infinity cut at any length, such as "Inf" or "-Infin".
  return std::string("Infinity").starts_with(t) ||
         std::string("-Infinity").starts_with(t);
}

// A table row is a line of numeric fields laid end to end; each table kind
// has its own widths (machining F10.3 F9.3, U-space F16.4 F16.3, angular
// F12.4 F13.2, sweep F8.2 F11.3 F12.3 F10.3), so rows are known by length.
std::vector<std::vector<std::string>> reportRows(const std::string& text) {
  // Each length is the sum of its widths, 8 + 11 + 12 + 10 = 41 for the sweep, and no two lengths
  // are equal, so a line matches at most one kind. A new table kind of an equal length would need
  // another way to tell them apart.
  const std::vector<std::pair<std::size_t, std::vector<int>>> kinds = {
      {19, {10, 9}}, {32, {16, 16}}, {25, {12, 13}}, {41, {8, 11, 12, 10}}};
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : lines(text)) {
    for (const auto& [length, widths] : kinds) {
      if (line.size() != length) continue;
      std::vector<std::string> cells;
      std::size_t at = 0;
      bool row = true;
      for (int w : widths) {
        std::string f = line.substr(at, static_cast<std::size_t>(w));
        at += static_cast<std::size_t>(w);
        const std::size_t first = f.find_first_not_of(' ');
        // An all-blank field becomes empty here. The erase after it then starts at npos + 1, which
        // wraps to 0 and is harmless on an empty text, and isField turns the line down.
        f = first == std::string::npos ? "" : f.substr(first);
        f.erase(f.find_last_not_of(' ') + 1);
        row = row && isField(f);
        // Asterisks, NaN and infinities count as fields, so the row stays, but they leave an empty
        // cell, as the CSV is expected to do where the report printed no number.
        cells.push_back(isNumber(f) ? f : "");
      }
      // Length alone is not enough: a heading or a line of text can be as long as a row, and is
      // dropped because one of its pieces is no field.
      if (row) rows.push_back(cells);
    }
  }
  return rows;
}

// Every CSV of a table, in the order the viewer names them, holds the
// report's rows field by field wherever the report printed a number.
TEST_F(ViewSessionTest, CsvOfEveryTableEqualsTheReportsRows) {
  const ViewRun run = view({reportPath_, "--csv", (dir_ / "csv").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::vector<std::string>> csvRows;
  for (const std::string& name : lines(run.out)) {
    // Passes over the page's own name, and the CSV files of dimensions and feeds, whose contents
    // are not table rows and have no counterpart in reportRows.
    if (name.find("/csv/") == std::string::npos ||
        name.find("dimensions") != std::string::npos ||
        name.find("feeds") != std::string::npos) {
      continue;
    }
    const std::vector<std::string> text = lines(slurp(name));
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text[0].find("("), std::string::npos) << "units in " << text[0];
    for (std::size_t i = 1; i < text.size(); ++i) {
      std::vector<std::string> cells;
      std::stringstream in(text[i]);
      for (std::string cell; std::getline(in, cell, ',');)
        cells.push_back(cell);
      // getline gives no cell after a final comma: "1.0000," yields one cell, not two. The added
      // empty cell stands for a last field that held no number.
      if (!text[i].empty() && text[i].back() == ',') cells.push_back("");
      csvRows.push_back(cells);
    }
  }
  const auto expected = reportRows(*report_);
  // Keeps the comparison from passing on two empty or nearly empty lists, as it would if the row
  // lengths above no longer matched the report.
  EXPECT_GT(expected.size(), 1000u);
  // Cells are compared as text and in order, so a number that was rounded again, or printed with
  // other digits, fails even where its value is equal.
  EXPECT_EQ(csvRows, expected);
}

TEST_F(ViewSessionTest, StandardOutputTakesThePageAndTheNamesGoToErrors) {
  const ViewRun run =
      view({reportPath_, "-o", "-", "--json", (dir_ / "r.json").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("<!DOCTYPE html>"));
  // The whole error text is this one line: the page went to the standard output and has no name to
  // list.
  EXPECT_EQ(run.err, (dir_ / "r.json").string() + "\n");
}

TEST_F(ViewSessionTest, RefusesAnOutputThatIsTheReport) {
  // The second path reaches the report through "/./", so comparing the texts of the two paths
  // would miss it. That run also leaves the page at its default name, and the check after the loop
  // shows that it was refused before session.html was written.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{reportPath_, "-o", reportPath_},
        {reportPath_, "--json", (dir_ / "." / "session.rep").string()}}) {
    const ViewRun run = view(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("it is the report itself"), std::string::npos);
    EXPECT_EQ(slurp(reportPath_), *report_);
  }
  EXPECT_FALSE(fs::exists(dir_ / "session.html"));
}

// A --csv folder holds one run's files: those of an earlier report that
// this run does not write are removed, unless changed since; the names of
// those removed follow the files written.
TEST_F(ViewSessionTest, CsvFilesOfAnEarlierRunThatAreNotWrittenAgainGo) {
  const fs::path csv = dir_ / "csv";
  ASSERT_EQ(view({reportPath_, "--csv", csv.string()}).status, 0);
  std::vector<std::string> before;
  for (const auto& e : fs::directory_iterator(csv))
    before.push_back(e.path().filename().string());
  // A folder is listed in no fixed order; sorting makes the file picked for the edit the same on
  // every run.
  std::sort(before.begin(), before.end());
  // A file of a later design, changed by hand since.
  const auto later = std::find_if(
      before.begin(), before.end(),
      [](const std::string& n) { return !n.starts_with("design1-"); });
  ASSERT_NE(later, before.end());
  const std::string edited = *later;
  // Appending changes the content after the first run wrote it, which is what must save this file
  // from removal in the second run.
  std::ofstream(csv / edited, std::ios::app) << "my note\n";
  const std::string one = (dir_ / "typical.rep").string();
  fs::copy_file(fs::path(RINGFOCUS_SOURCE_DIR) / "examples/typical-report.txt",
                one);
  // The second report goes to the same --csv folder, so files of the first run that it has no use
  // for are the ones to be removed.
  const ViewRun run = view({one, "--csv", csv.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> written, removed;
  for (const std::string& line : lines(run.out)) {
    if (line.starts_with("removed ")) {
      // 8 is the length of "removed ", so what is left is the full path, the form in which the
      // count below looks for it.
      removed.push_back(line.substr(8));
    } else if (line.find("/csv/") != std::string::npos) {
      written.push_back(fs::path(line).filename().string());
    }
  }
  // Without a removal the loop below would show nothing about files that go.
  EXPECT_FALSE(removed.empty());
  for (const std::string& name : before) {
    SCOPED_TRACE(name);
    const bool rewritten =
        std::find(written.begin(), written.end(), name) != written.end();
    const bool kept = name == edited;
    EXPECT_EQ(fs::exists(csv / name), rewritten || kept);
    // A file that went must be named exactly once, and one that stayed not at all, so a file
    // removed silently fails, and so does one reported but left in place.
    EXPECT_EQ(std::count(removed.begin(), removed.end(), (csv / name).string()),
              rewritten || kept ? 0 : 1);
  }
}

TEST_F(ViewSessionTest, FaultsNameTheFileAndWriteNothing) {
  const std::string notReport = (dir_ / "notes.txt").string();
  std::ofstream(notReport) << "\nShopping list\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  };
  // The page path of "unwritable page" runs through the report, a regular file, so no such path
  // can be made, whatever user runs the test. In "no report", x.html is taken as the value of -o,
  // which leaves no argument to name a report.
  const Case cases[] = {
      {"not a report", {notReport}, notReport + ":2: not a report"},
      {"missing", {(dir_ / "none.rep").string()}, "none.rep: cannot read"},
      {"a folder", {dir_.string()}, "cannot read: is a directory"},
      {"unwritable page",
       {reportPath_, "-o", reportPath_ + "/page.html"},
       "page.html: cannot write"},
      {"no report", {"-o", "x.html"}, "no report named"},
      {"unknown option", {reportPath_, "--pdf"}, "unknown option --pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ViewRun run = view(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("ringfocus-view: ")) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // One newline means one line of message, with no usage text or second fault after it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
  }
  EXPECT_FALSE(fs::exists(dir_ / "notes.html"));
}

// Runs that exit 2 change no file: outputs that cannot all be written,
// outputs that are not regular files, one file named twice.
TEST_F(ViewSessionTest, ARunThatFailsLeavesEveryFileAsItWas) {
  const std::string keep = (dir_ / "keep.html").string();
  const std::string afile = (dir_ / "afile").string();
  const std::string fifo = (dir_ / "fifo").string();
  std::ofstream(keep) << "a good page";
  std::ofstream(afile) << "not a folder";
  // Nothing reads this FIFO. A plain open for writing would wait for a reader and hang the test,
  // so the kind of file has to be found out before it is opened.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Following this link would replace keep.html, which the check of that file's content in the
  // loop would show.
  fs::create_symlink(keep, dir_ / "link.html");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  };
  // In "csv under the svg file" the page and the svg folder could both be written and only the csv
  // folder cannot; neither of the other two may be left behind. In "page and JSON one file" the
  // folder x does not exist, so the two paths meet only once "x/.." is worked out from the path's
  // text.
  const Case cases[] = {
      {"svg folder is a file",
       {reportPath_, "-o", keep, "--svg", afile},
       "afile/design1-cross-section.svg: cannot write: folder " + afile +
           ": Not a directory"},
      {"csv under the svg file",
       {reportPath_, "-o", keep, "--csv", afile + "/csv", "--svg",
        (dir_ / "svg").string()},
       "cannot write: folder " + afile + "/csv: Not a directory"},
      {"page and JSON one file",
       {reportPath_, "-o", keep, "--json", (dir_ / "x/../keep.html").string()},
       "keep.html: named for two outputs"},
      {"both to standard output",
       {reportPath_, "-o", "-", "--json", "-"},
       "standard output: named for two outputs"},
      {"page a FIFO", {reportPath_, "-o", fifo}, "fifo: is not a regular file"},
      {"page a device", {reportPath_, "-o", "/dev/null"}, "not a regular file"},
      {"page a link",
       {reportPath_, "-o", (dir_ / "link.html").string()},
       "link.html: is a symbolic link; refused"},
  };
  // The cases share one folder that is not reset between them, so each must leave it exactly as
  // set up for the next one to pass.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ViewRun run = view(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(slurp(keep), "a good page");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir_))
      left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    // The full list also catches what no message tells of, such as a temporary file, an empty svg
    // folder or a default session.html.
    EXPECT_EQ(left, (std::vector<std::string>{"afile", "fifo", "keep.html",
                                              "link.html", "session.rep"}));
  }
}

// A report that cannot be read twice is held; lines it shows in a message
// cannot drive the terminal.
TEST_F(ViewSessionTest, AReportThroughAPipeAndEscapesInItsMessages) {
  const std::string fifo = (dir_ / "report.fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO waits until the other end is open too, so writing from the test's own thread
  // would never reach the viewer. The thread is joined before its result is checked.
  std::thread writer(
      [&] { std::ofstream(fifo, std::ios::binary) << *report_; });
  const ViewRun piped = view({fifo, "-o", (dir_ / "p.html").string()});
  writer.join();
  EXPECT_EQ(piped.status, 0) << piped.err;
  const ViewRun file = view({reportPath_, "-o", (dir_ / "f.html").string()});
  const std::string pipedPage = slurp(dir_ / "p.html");
  const std::string filePage = slurp(dir_ / "f.html");
  // Only what follows the header is compared, since the two runs read the report under different
  // names. If a page had no header end, substr would throw at npos and fail the test instead of
  // comparing nothing.
  EXPECT_EQ(pipedPage.substr(pipedPage.find("</header>")),
            filePage.substr(filePage.find("</header>")));

  std::string text = *report_;
  // Replaces the 11 characters of " Supplement" in the first design with codes that would set a
  // terminal's title and clear its screen. The message must show them spelled out, as the four
  // characters \x1b for example, and hold no raw escape byte.
  text.replace(text.find(" Supplement"), 11, " Sup\x1b]0;x\x07\x1b[2J");
  std::ofstream(reportPath_, std::ios::binary | std::ios::trunc) << text;
  const ViewRun bad = view({reportPath_});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("found \" Sup\\x1b]0;x\\x07\\x1b[2J"),
            std::string::npos)
      << bad.err;
  EXPECT_EQ(bad.err.find('\x1b'), std::string::npos);
}

// The session's report with a warning line after design 1's dimension
// block, design 3's focal length too wide for its field, and cut off in the
// middle of a line.
TEST_F(ViewSessionTest, PageShowsWarningsMissingInputsAndWhereAReportStops) {
  std::vector<std::string> text = lines(*report_);
  // Fixes the place of the insertion: index 16 is the last line of design 1's dimension block. If
  // the report's layout changes, this stops the test before the warning lands elsewhere.
  ASSERT_EQ(text[16], " Eccentricity:                0.15353");
  text.insert(text.begin() + 17,
              " Warning: the feed sees the subreflector rim past its edge");
  std::size_t third = 0;
  // The count goes up only on heading lines, as && skips the increment on all others. The search
  // runs after the insertion, so the index already allows for the added line.
  for (std::size_t i = 0, designs = 0; i < text.size(); ++i) {
    if (text[i] == " Displaced axis double offset Gregorian" && ++designs == 3)
      third = i;
  }
  ASSERT_GT(third, 0u);
  // Three lines below the heading, past a blank line and the supplement line. The nine asterisks
  // fill the nine columns in which the value was printed.
  text[third + 3] = " Main reflector focal length*********";
  std::string report;
  // lines() took the CR off, so each line gets its CR LF back; only the unfinished tail goes
  // without.
  for (const std::string& line : text) report += line + "\r\n";
  report += "   12.";  // the killed session's last, unfinished line
  std::ofstream(reportPath_, std::ios::binary | std::ios::trunc) << report;
  const ViewRun run = view({reportPath_});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string page = slurp(dir_ / "session.html");
  EXPECT_NE(page.find("<div class=\"warning\" role=\"alert\">Warning: the "
                      "feed sees the subreflector rim past its edge</div>"),
            std::string::npos);
  // At the top and at the design where it stops.
  const std::string stop =
      "The run that wrote this report did not finish: the report stops "
      "after line " +
      std::to_string(text.size()) + "; missing: the end of line " +
      std::to_string(text.size() + 1) + ", which is cut off and left out.";
  const std::size_t top = page.find(stop);
  ASSERT_NE(top, std::string::npos);
  EXPECT_LT(top, page.find("<section"));
  // rfind gives the last section, which is design 3, the one the report breaks off in; the first
  // copy of the text, before any section, cannot satisfy this search.
  EXPECT_NE(page.find("This design is where the report stops. " + stop,
                      page.rfind("<section")),
            std::string::npos);
  EXPECT_NE(page.find("no value for the main reflector focal length"),
            std::string::npos);
  // Without a focal length design 3 has no cross-section to draw, while design 2, with all its
  // inputs, keeps its own.
  EXPECT_EQ(page.find("id=\"design3-cross-section\""), std::string::npos);
  EXPECT_NE(page.find("id=\"design2-cross-section\""), std::string::npos);
  // The warned design is not called sound, whatever its check finds.
  const std::size_t second = page.find("<section id=\"design2\"");
  const std::size_t bad = page.find("<tr class=\"verdict bad\">");
  // The first bad verdict stands before design 2 begins, so it is design 1's. A page with no bad
  // verdict gives npos, the largest value, and fails.
  EXPECT_LT(bad, second);
  EXPECT_NE(page.find("the report warns \u201cthe feed sees the subreflector "
                      "rim past its edge\u201d"),
            std::string::npos);
  // The first good verdict, if there is one, comes after design 2 begins, so design 1 has none.
  EXPECT_GT(page.find("<tr class=\"verdict ok\">"), second);
}

TEST(ViewProgramTest, HelpAndVersion) {
  const ViewRun help = view({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("man ringfocus-view"), std::string::npos);
  EXPECT_NE(help.out.find("Exit status"), std::string::npos);
  EXPECT_LE(std::count(help.out.begin(), help.out.end(), '\n'), 40);
  const ViewRun version = view({"--version"});
  // The number comes from programVersion(), so a new release needs no change here.
  EXPECT_EQ(version.out,
            std::string("ringfocus-view ") + programVersion() + "\n");
}

// F 8, D 20, Ds 3, f/D 0.1: the report warns that the profile folds back;
// the page agrees and says where.
TEST(ViewVerdictTest, AFoldedDesignIsNotSoundAndShowsItsFold) {
  const testing::SessionResult run =
      testing::runSession("r.txt\n8\n20\n3\n0.1\nn\nn\nn\nn\nn\nn\nn\n0\n0\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const fs::path dir = fs::temp_directory_path() /
                       ("ringfocus-view-fold-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "r.txt", std::ios::binary) << run.files.content("r.txt");
  const ViewRun viewed =
      view({(dir / "r.txt").string(), "--json", (dir / "r.json").string()});
  ASSERT_EQ(viewed.status, 0) << viewed.err;
  const std::string page = slurp(dir / "r.html");
  const std::string json = slurp(dir / "r.json");
  // Both outputs are in memory by now, so the folder can go before the checks, and a failed check
  // leaves nothing behind.
  fs::remove_all(dir);
  EXPECT_LT(json.find("\"designCheck\": {"), json.find("\"sound\": false,"));
  EXPECT_NE(json.find("\"profileFold\": {\"knot\": "), std::string::npos);
  EXPECT_NE(json.find("\"reportWarns\": true"), std::string::npos);
  // The session holds a single design, so a good verdict may not appear anywhere in the page.
  EXPECT_EQ(page.find("verdict ok"), std::string::npos);
  EXPECT_NE(page.find("<tr class=\"verdict bad\"><td colspan=\"2\">Not a "
                      "working design: the report warns \u201csubreflector "
                      "profile folds back"),
            std::string::npos);
  EXPECT_NE(page.find("<th>Profile folds back</th><td class=\"num\">after "
                      "knot "),
            std::string::npos);
  EXPECT_NE(page.find(", inside the rim</td>"), std::string::npos);
}

// An angular range with a zero step prints its heading and no rows: the
// page names that table where its figure would be, and the next table
// keeps its number.
TEST(ViewEmptyTableTest, NamesATableWithoutRowsInItsPlace) {
  // The two angular tables differ only in their step, 0 and 0.05, so the first has a heading
  // without rows and the second is an ordinary table under the same feed.
  const testing::SessionResult run = testing::runSession(
      "r.txt\n8\n20\n3\n0.6\nn\nn\nn\nn\nn\ny\n60 10\nn\n"
      "y\n10\n4\n0 0.2 0\ny\n"
      "y\n10\n4\n0 0.2 0.05\ny\nn\nn\nn\n0\n0\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const fs::path dir = fs::temp_directory_path() /
                       ("ringfocus-view-empty-" + std::to_string(::getpid()));
  // Cleared first because a leftover design1-pattern1.svg would fail the check below that no such
  // file is written.
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "r.txt", std::ios::binary) << run.files.content("r.txt");
  const ViewRun viewed =
      view({(dir / "r.txt").string(), "--svg", (dir / "svg").string()});
  ASSERT_EQ(viewed.status, 0) << viewed.err;
  const std::string page = slurp(dir / "r.html");
  // The note carries the id that the table's figure would have had, and is expected between the
  // feed's illumination and the next pattern.
  const std::size_t named = page.find(
      "<p class=\"note\" id=\"design1-pattern1\">Angular pattern 1: no rows");
  EXPECT_NE(named, std::string::npos);
  EXPECT_LT(page.find("id=\"design1-illumination1\""), named);
  EXPECT_LT(named, page.find("<figure id=\"design1-pattern2\""));
  // The empty table gets no SVG file, yet it uses up number 1, so the next table's file is
  // pattern2, as in the page.
  EXPECT_FALSE(fs::exists(dir / "svg" / "design1-pattern1.svg"));
  EXPECT_TRUE(fs::exists(dir / "svg" / "design1-pattern2.svg"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ringfocus::view
