/*
 * Builds report texts in memory and checks what readReport makes of them: the values of the
 * sections, the place where a text stops short, and the line named when it is no report. The tests
 * share one seventeen-line design, which they copy, extend with section lines or alter by index,
 * then join into a text and read. Expected line numbers follow from those counts, so adding or
 * removing a line in the shared design shifts them. The last test runs the same texts through both
 * kinds of ReportLines and compares the outcomes.
 */
#include "report/report_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/memory_files.h"

namespace ringfocus::report {
namespace {

// Report lines as the dialog writes them; joined with CR LF unless asked.
std::string report(const std::vector<std::string>& lines,
                   const char* end = "\r\n") {
  std::string text;
  // The last line gets its end too, so a joined text has no partial last line; tests that need one
  // append characters to the result or trim it.
  for (const std::string& line : lines) text += line + end;
  return text;
}

const std::vector<std::string> kTypicalDesign = {
    "",
    " Displaced axis double offset Gregorian",
    "",
    " Supplement to Brindleton by Orvast",
    " Main reflector focal length   8.0000",
    " Subreflector diameter:        3.0000",
    " Main diameter:               20.0000",
    " Feed subtended angle:          45.24",
    " Axis offset d:               0.27168",
    " Effective f/D:               0.60000",
    " Main Vertex to feed:          7.3836",
    " Feed to subreflect.:          2.3282",
    " Main reflector depth:         2.9104",
    " Vertex to subr. Top:          9.7118",
    " Axis tilt:                     25.51",
    " Ellipse 2*C:                  0.6307",
    " Eccentricity:                0.15353"};

// `lines` comes by value, so the shared design is copied before it grows and later tests find it
// unchanged.
std::vector<std::string> with(std::vector<std::string> lines,
                              const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// Returns the caller's `keep`, so the reference outlives the local result. A fault is recorded
// with ADD_FAILURE, since the ASSERT macros need a function returning void; the test then goes on
// with `keep` as it was passed in, so a caller has to check the design count or use at(0) before
// looking at a design.
const Report& readOk(const std::string& text, Report& keep) {
  auto result = readReport(text);
  if (auto* fault = std::get_if<ReportFault>(&result)) {
    ADD_FAILURE() << "line " << fault->line << ": " << fault->message;
    return keep;
  }
  keep = std::get<Report>(std::move(result));
  return keep;
}

TEST(ReportReaderTest, ReadsTheHeaderAndDimensionsOfADesign) {
  Report r;
  readOk(report(kTypicalDesign), r);
  ASSERT_EQ(r.designs.size(), 1u);
  const Design& d = r.designs[0];
  EXPECT_EQ(d.line, 1);
  EXPECT_EQ(d.focalLength.text, "8.0000");
  EXPECT_EQ(d.focalLength.value, 8.0);
  // Exact comparison: the value has to be the double nearest to the printed decimal, which a
  // number passed through float would not be.
  EXPECT_EQ(d.feedHalfAngleDeg.value, 45.24);
  EXPECT_EQ(d.dimensions[kAxisOffset].text, "0.27168");
  EXPECT_EQ(d.dimensions[kEccentricity].value, 0.15353);
  EXPECT_FALSE(d.warning);
  EXPECT_FALSE(d.apertureMapped);
  // A design the dialog wrote whole is followed by its aperture heading.
  ASSERT_TRUE(r.cutShort);
  EXPECT_EQ(r.cutShort->line, 17);
  EXPECT_EQ(r.cutShort->missing,
            "the aperture distribution of design 1 and all after it");
  EXPECT_TRUE(d.unfinished);
}

// Every section kind after one design, values at their columns.
TEST(ReportReaderTest, ReadsEachSectionKind) {
  const std::vector<std::string> sections = {
      " Warning: the outer rim lies above the focal plane",
      "",
      " Subreflector dimensions",
      "   Diameter   Depth  ",
      "     0.000    0.000",
      "     0.500   -0.035",
      "",
      " Aperture distribution calculations",
      " Feed Beamwidth:    60.00 Level (dB):    10.00",
      " Spillover Loss dB =   -0.018",
      " Amplitude Taper   =   -1.633",
      " Sin(Theta)*dia/wavel  Amplitude dB",
      "          0.0000           0.000",
      "          1.0000         -30.004",
      " Main diameter:          20.000 m ",
      " Frequency (GHz):       10.0000",
      " Directivity:             64.78 dB without diffraction loss",
      "",
      " Without Diffraction Loss from Finite Subreflector",
      "",
      " Pattern Angle  Amplitude dB",
      "      0.0000        64.78",
      "      0.0500        62.24",
      " Feed Beamwidth:    90.00 Level (dB):    10.00",
      " Spillover Loss dB =   -0.377",
      " Amplitude Taper   =   -0.475",
      " Main diameter:        3000.000 mm",
      " Frequency (GHz):       10.0000",
      " Directivity:             48.30 dB without diffraction loss",
      "",
      " Pattern Angle  Amplitude dB",
      "      0.0000         0.00",
      "",
      " Beamwidth = ",  // replaced below
  };
  std::vector<std::string> lines = with(kTypicalDesign, sections);
  // back() is the placeholder only until the next push_back, so the replacement has to come before
  // the sweep's columns and rows are added.
  lines.back() = " Beamwidth =    60.00";
  lines.push_back(" Edge Taper Spillover  Taper Loss   Total");
  lines.push_back("    0.00     -8.299      -0.143    -8.442");
  lines.push_back("    5.00     -2.130      -0.524    -2.654");
  Report r;
  readOk(report(lines), r);
  ASSERT_EQ(r.designs.size(), 1u);
  const Design& d = r.designs[0];
  EXPECT_EQ(d.warning, " Warning: the outer rim lies above the focal plane");
  ASSERT_TRUE(d.machining);
  EXPECT_EQ(d.machining->line, 20);
  ASSERT_EQ(d.machining->rows.size(), 2u);
  EXPECT_EQ(d.machining->rows[1][1].text, "-0.035");
  EXPECT_TRUE(d.apertureMapped);
  ASSERT_EQ(d.feeds.size(), 2u);
  EXPECT_EQ(d.feeds[0].beamwidthDeg.value, 60.0);
  EXPECT_EQ(d.feeds[0].taperDb.value, -1.633);
  ASSERT_EQ(d.feeds[0].patterns.size(), 2u);
  const PatternTable& u = d.feeds[0].patterns[0];
  EXPECT_EQ(u.kind, PatternTable::Kind::kUSpace);
  EXPECT_EQ(u.rows[1][1].value, -30.004);
  const PatternTable& a = d.feeds[0].patterns[1];
  EXPECT_EQ(a.kind, PatternTable::Kind::kAngle);
  // The "Without Diffraction Loss" line makes the pattern absolute: its first amplitude, 64.78, is
  // the directivity itself. The second feed's pattern lacks that line and starts at 0.00, so it
  // reads as normalized.
  EXPECT_FALSE(a.block.normalized);
  EXPECT_EQ(a.block.unitLabel, "m");
  EXPECT_EQ(a.block.directivityDb.value, 64.78);
  EXPECT_EQ(a.rows[1][0].text, "0.0500");
  const PatternTable& b = d.feeds[1].patterns.at(0);
  EXPECT_TRUE(b.block.normalized);
  EXPECT_EQ(b.block.unitLabel, "mm");
  // The number stays as printed, in the unit of its label: 3000.000 mm is 3000, not 3 metres.
  EXPECT_EQ(b.block.mainDiameter.value, 3000.0);
  ASSERT_TRUE(d.sweep);
  // The mode names what varies down the rows, not what the heading fixes: "Beamwidth = 60.00"
  // holds the beamwidth at 60 while the rows step through the edge tapers 0 and 5.
  EXPECT_EQ(d.sweep->mode, Sweep::Mode::kLevel);
  EXPECT_EQ(d.sweep->fixed.value, 60.0);
  ASSERT_EQ(d.sweep->rows.size(), 2u);
  EXPECT_EQ(d.sweep->rows[1][3].text, "-2.654");
}

TEST(ReportReaderTest, ReadsSeveralDesignsAndTheLevelSweep) {
  std::vector<std::string> lines =
      with(kTypicalDesign, {"", " Aperture distribution calculations", "",
                            " Beamwidth level dB =    10.00",
                            " Beamwidth  Spillover  Taper Loss   Total",
                            "   60.00     -0.018      -1.633    -1.651"});
  lines = with(lines, kTypicalDesign);
  lines[4 + 23] = " Main reflector focal length  10.0000";
  Report r;
  readOk(report(lines), r);
  ASSERT_EQ(r.designs.size(), 2u);
  ASSERT_TRUE(r.designs[0].sweep);
  // Here the heading fixes the level at 10 dB and the rows vary the beamwidth. No feed lines come
  // before it: a sweep may follow the aperture heading directly.
  EXPECT_EQ(r.designs[0].sweep->mode, Sweep::Mode::kBeamwidth);
  EXPECT_EQ(r.designs[0].sweep->rows[0][0].value, 60.0);
  EXPECT_EQ(r.designs[1].line, 24);
  EXPECT_EQ(r.designs[1].focalLength.value, 10.0);
}

// Millimetre designs fill the F9.4 fields up to their labels; a value too
// wide for its field is asterisks; NaN and infinities are no numbers.
TEST(ReportReaderTest, ReadsTouchingFieldsAndMissingValues) {
  std::vector<std::string> lines = kTypicalDesign;
  // The nine characters of 1200.0000 leave no space after the label, so a split at spaces would
  // yield "length1200.0000"; only the column tells where the number begins.
  lines[4] = " Main reflector focal length1200.0000";
  lines[6] = " Main diameter:             *********";
  // NaN is padded on the right, so the line stays as long as one that holds a number.
  lines[8] = " Axis offset d:              NaN     ";
  lines[12] = " Main reflector depth:       Infinity";
  lines = with(
      lines, {"", " Aperture distribution calculations",
              " Feed Beamwidth: -Infinit Level (dB):    10.00",
              " Spillover Loss dB =   -0.018", " Amplitude Taper   = NaN     ",
              "", " Beamwidth level dB =    10.00",
              " Beamwidth  Spillover  Taper Loss   Total",
              "******** -Infinity  NaN            -0.500"});
  Report r;
  readOk(report(lines), r);
  const Design& d = r.designs.at(0);
  EXPECT_EQ(d.focalLength.value, 1200.0);
  // What was printed stays in `text` even when `value` is empty, so the asterisks can still be
  // shown though there is no number to compute with.
  EXPECT_EQ(d.mainDiameter.text, "*********");
  EXPECT_FALSE(d.mainDiameter.value);
  EXPECT_FALSE(d.dimensions[kAxisOffset].value);
  EXPECT_FALSE(d.dimensions[kMainDepth].value);
  // The field holds eight characters, so the nine of "-Infinity" arrive clipped; the clipped word
  // has to read as a missing value too, not as a fault.
  EXPECT_EQ(d.feeds.at(0).beamwidthDeg.text, "-Infinit");
  EXPECT_FALSE(d.feeds[0].beamwidthDeg.value);
  EXPECT_FALSE(d.feeds[0].taperDb.value);
  const auto& row = d.sweep->rows.at(0);
  EXPECT_FALSE(row[0].value);
  EXPECT_EQ(row[1].text, "-Infinity");
  EXPECT_FALSE(row[1].value);
  EXPECT_FALSE(row[2].value);
  // A row with three missing values is still a row, and the number after them is read.
  EXPECT_EQ(row[3].value, -0.5);
}

TEST(ReportReaderTest, ReadsLineFeedsAlone) {
  Report crlf, lf;
  const std::vector<std::string> whole =
      with(kTypicalDesign, {"", " Aperture distribution calculations"});
  readOk(report(whole), crlf);
  readOk(report(whole, "\n"), lf);
  // The tilt stands at the end of its line, so equal texts show that the CR goes with the line end
  // and does not reach the last field.
  EXPECT_EQ(lf.designs.at(0).dimensions[kAxisTilt].text,
            crlf.designs.at(0).dimensions[kAxisTilt].text);
  EXPECT_FALSE(lf.cutShort);
  EXPECT_FALSE(crlf.cutShort);
}

// One place to stop `full`. `line` is the last whole line, so it equals keptLines where something
// is missing and is 0 where nothing is.
struct CutCase {
  const char* name;
  std::size_t keptLines;  // whole lines of `full` below
  const char* partial;    // text after them without a line end
  int line;               // where cutShort says the report stops
  const char* missing;    // what it says is missing; "" for a whole report
  std::size_t machiningRows;
};

TEST(ReportReaderTest, SaysWhereAReportStopsOnlyWhereItsLinesProveIt) {
  // Line numbers for the cases below: the design is 1 to 17, the machining table 18 to 22, the
  // aperture heading 24, the feed and its losses 25 to 27, the angular heading 28 to 32 and its
  // one row 33.
  const std::vector<std::string> full = with(
      kTypicalDesign,
      {"", " Subreflector dimensions", "   Diameter   Depth  ",
       "     0.000    0.000", "     0.500   -0.035", "",
       " Aperture distribution calculations",
       " Feed Beamwidth:    60.00 Level (dB):    10.00",
       " Spillover Loss dB =   -0.018", " Amplitude Taper   =   -1.633",
       " Main diameter:          20.000 m ", " Frequency (GHz):       10.0000",
       " Directivity:             64.78 dB without diffraction loss", "",
       " Pattern Angle  Amplitude dB", "      0.0000         0.00"});
  const CutCase cases[] = {
      {"mid-row", 21, "     1.0", 21,
       "the aperture distribution of design 1 and all after it; the end of "
       "line 22, which is cut off and left out",
       1},
      {"after a machining row", 22, "", 22,
       "the aperture distribution of design 1 and all after it", 2},
      {"in the dimension block", 12, "", 12,
       "the rest of the dimension block of design 1", 0},
      {"at an empty line", 18, "", 18, "the section that line 18 starts", 0},
      {"at the aperture heading", 24, "", 0, "", 2},
      {"after a feed line", 25, "", 25, "the loss lines of feed 1 of design 1",
       2},
      {"after the spillover line", 26, "", 26,
       "the loss lines of feed 1 of design 1", 2},
      {"after both losses", 27, "", 0, "", 2},
      {"in an angular block", 29, "", 29,
       "the rest of the heading of angular pattern 1 of design 1", 2},
      {"before the angular columns", 31, "", 31,
       "the rest of the heading of angular pattern 1 of design 1", 2},
      {"after an angular row", 33, "", 0, "", 2},
      {"in the last row", 32, "      1.", 32,
       "the end of line 33, which is cut off and left out", 2},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeps begin() + keptLines inside `full` when a case is edited.
    ASSERT_LE(c.keptLines, full.size());
    std::vector<std::string> lines(full.begin(), full.begin() + c.keptLines);
    Report r;
    readOk(report(lines) + c.partial, r);
    ASSERT_EQ(r.designs.size(), 1u);
    EXPECT_EQ(r.lineCount, static_cast<int>(c.keptLines));
    const Design& d = r.designs[0];
    if (*c.missing == 0) {
      // The message is evaluated only when the check fails, so an empty cutShort is not
      // dereferenced here.
      EXPECT_FALSE(r.cutShort) << r.cutShort->missing;
      EXPECT_FALSE(d.unfinished);
    } else {
      ASSERT_TRUE(r.cutShort);
      EXPECT_EQ(r.cutShort->line, c.line);
      EXPECT_EQ(r.cutShort->missing, c.missing);
      EXPECT_TRUE(d.unfinished);
    }
    EXPECT_EQ(d.machining ? d.machining->rows.size() : 0u, c.machiningRows);
  }
}

struct FaultCase {
  const char* name;
  std::string text;
  int line;
};

TEST(ReportReaderTest, NamesTheLineOfAFileThatIsNotAReport) {
  std::vector<std::string> stray = kTypicalDesign;
  stray.push_back(" Something else entirely");
  std::vector<std::string> badNumber = kTypicalDesign;
  // As wide as 7.3836, so the columns hold and the letter alone is at fault; asterisks or NaN in
  // the same field would read as a missing value instead.
  badNumber[10] = " Main Vertex to feed:          7.38x6";
  const FaultCase cases[] = {
      {"empty", "", 0},
      {"one empty line", "\r\n", 0},
      {"blank lines alone", "\r\n\n\r\n", 0},
      {"blank lines before text", "\r\n\r\nhello\r\n", 2},
      {"a design after one without its aperture heading",
       report(with(kTypicalDesign, kTypicalDesign)), 18},
      {"text", "hello\nworld\n", 1},
      {"stray line", report(stray), 18},
      {"letter in a field", report(badNumber), 11},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = readReport(c.text);
    ASSERT_TRUE(std::holds_alternative<ReportFault>(result));
    EXPECT_EQ(std::get<ReportFault>(result).line, c.line);
  }
}

// What a report reads as when it is a file, through the io floor's line
// reader, and when it is held in memory: the same designs, lines, cut and
// faults, whatever its line ends.
TEST(ReportReaderTest, AFileReadsAsTheSameTextHeldInMemory) {
  const std::string typical =
      report(with(kTypicalDesign, {"", " Aperture distribution calculations"}));
  const std::string longest(kLongestReportLine, 'x');
  // A faultLine of 0 rules out only the fault for a long line; a case may still end in another, as
  // "hello" does. The limit leaves out the line end: 65536 characters and a CR are accepted, 65536
  // and one more x are not, though both put 65537 characters before the LF.
  const struct {
    const char* name;
    std::string text;
    int faultLine;  // 0: no fault for a long line
  } cases[] = {
      {"whole, CR LF", typical, 0},
      {"whole, LF", report(with(kTypicalDesign, {""}), "\n"), 0},
      {"cut in a line", typical.substr(0, typical.size() - 9), 0},
      {"a lone CR after the last LF", typical + "\r", 0},
      {"the longest line", typical + longest + "\r\n", 0},
      {"the longest line without its end", typical + longest, 0},
      {"a line beyond it", "\r\n" + longest + "x\r\n", 2},
      {"a line beyond it without a CR", "\n" + longest + "x\n", 2},
      {"not a report", "hello\nworld\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    // Without this bound the file's reader need not stop at the length where TextLines does, and
    // the long-line cases could differ.
    files.setReadLimits(ReaderLines::readerLimits());
    files.create("r.txt", c.text);
    const auto reader = files.read("r.txt");
    // ReaderLines keeps a reference to the reader, so `reader` has to outlive it.
    ReaderLines fromFile(*reader);
    TextLines held(c.text);
    const auto a = readReportDesigns(fromFile, [](Design&) {});
    const auto b = readReportDesigns(held, [](Design&) {});
    // Equal indexes mean two reports or two faults, so the std::get calls on `b` below cannot
    // throw.
    ASSERT_EQ(a.index(), b.index());
    if (const auto* fault = std::get_if<ReportFault>(&a)) {
      EXPECT_EQ(fault->line, std::get<ReportFault>(b).line);
      EXPECT_EQ(fault->message, std::get<ReportFault>(b).message);
      const bool tooLong =
          fault->message == "a line longer than " +
                                std::to_string(kLongestReportLine) +
                                " characters";
      EXPECT_EQ(tooLong, c.faultLine != 0);
      if (tooLong) {
        EXPECT_EQ(fault->line, c.faultLine);
      }
      // A fault ends the reading early, so partialLast() is compared only for texts read to their
      // end.
      continue;
    }
    EXPECT_EQ(c.faultLine, 0);
    // Read to the end: both know whether a last line was cut.
    EXPECT_EQ(fromFile.partialLast(), held.partialLast());
    const Report& ra = std::get<Report>(a);
    const Report& rb = std::get<Report>(b);
    EXPECT_EQ(ra.designCount, rb.designCount);
    EXPECT_EQ(ra.lineCount, rb.lineCount);
    ASSERT_EQ(ra.cutShort.has_value(), rb.cutShort.has_value());
    if (ra.cutShort) {
      EXPECT_EQ(ra.cutShort->line, rb.cutShort->line);
      EXPECT_EQ(ra.cutShort->missing, rb.cutShort->missing);
    }
  }
}

}  // namespace
}  // namespace ringfocus::report
