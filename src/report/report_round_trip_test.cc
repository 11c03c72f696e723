// A report written with the report's own writers and lines, read back value
// by value; and the dimension table against the texts the report must show.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/geometry/design_solution.h"
#include "design/geometry/reflector_height.h"
#include "design/units.h"
#include "report/design_lines.h"
#include "report/dimension_table.h"
#include "report/feed_lines.h"
#include "report/machining_lines.h"
#include "report/pattern_lines.h"
#include "report/report_reader.h"

namespace ringfocus::report {
namespace {

// Gathers what the writers emit into one text. Lines arrive without a line end and CR LF is added
// here, after the last one too, so the reader finds no partial line.
class Lines : public LineSink {
 public:
  void line(std::string_view text) override {
    text_.append(text).append("\r\n");
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Each dimension as the report, the page, the CSV and the JSON name it,
// written out here rather than taken from the table.
struct DimensionText {
  const char* reportLine;  // of the typical design below
  const char* pageName;
  const char* csvName;
  const char* jsonKey;
  UnitKind unit;
};

// The order has to be that of dimensionRows(), since the test pairs the two by index, and that of
// the printed block, which is compared as one text.
const DimensionText kDimensionTexts[kDimensionCount] = {
    {" Axis offset d:               0.27168",
     "Axis offset d (focal ring radius)", "axis offset d", "axisOffset",
     UnitKind::kLength},
    {" Effective f/D:               0.60000", "Effective f/D", "effective f/D",
     "effectiveFD", UnitKind::kNone},
    {" Main Vertex to feed:          7.3836", "Main vertex to feed",
     "main vertex to feed", "mainVertexToFeed", UnitKind::kLength},
    {" Feed to subreflect.:          2.3282", "Feed to subreflector vertex",
     "feed to subreflector vertex", "feedToSubreflectorVertex",
     UnitKind::kLength},
    {" Main reflector depth:         2.9104", "Main reflector depth",
     "main reflector depth", "mainReflectorDepth", UnitKind::kLength},
    {" Vertex to subr. Top:          9.7118", "Main vertex to subreflector top",
     "main vertex to subreflector top", "mainVertexToSubreflectorTop",
     UnitKind::kLength},
    {" Axis tilt:                     25.51", "Axis tilt \u03b1", "axis tilt",
     "axisTiltDeg", UnitKind::kDegrees},
    {" Ellipse 2*C:                  0.6307", "Ellipse 2c", "ellipse 2c",
     "ellipse2c", UnitKind::kLength},
    {" Eccentricity:                0.15353", "Eccentricity", "eccentricity",
     "eccentricity", UnitKind::kNone},
};

SolvedGeometry typicalDesign() {
  SolvedGeometry state;
  // The inputs are focal length, main diameter, subreflector diameter and effective f/D. EXPECT is
  // used because ASSERT cannot stand in a function that returns a value; after a failed solve the
  // state is still returned.
  EXPECT_TRUE(solveInputs(state, {8, 20, 3, 0.6f}));
  return state;
}

TEST(DimensionTableTest, NamesEachDimensionAsTheReportAndTheViewerShowIt) {
  const SolvedGeometry state = typicalDesign();
  const auto rows = dimensionRows();
  // Ends the test when the counts differ, before the loop could index past kDimensionTexts.
  ASSERT_EQ(rows.size(), std::size(kDimensionTexts));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const DimensionText& want = kDimensionTexts[i];
    SCOPED_TRACE(want.reportLine);
    Lines one;
    // `member` points to a field of SolvedGeometry and `scale` takes it to the unit that is
    // printed. Writing one row at a time lets the trace name the row that differs.
    writeLayout(one, rows[i].line, {state.*rows[i].member / rows[i].scale});
    EXPECT_EQ(one.text(), std::string(want.reportLine) + "\r\n");
    EXPECT_EQ(rows[i].pageName, want.pageName);
    EXPECT_EQ(rows[i].csvName, want.csvName);
    EXPECT_EQ(rows[i].jsonKey, want.jsonKey);
    EXPECT_EQ(rows[i].unit, want.unit);
  }
  Lines block;
  writeDimensions(block, state);
  std::string expected;
  for (const DimensionText& want : kDimensionTexts) {
    expected += std::string(want.reportLine) + "\r\n";
  }
  // Comparing the whole block also catches a missing, extra or misplaced line, which the loop over
  // single rows would not see.
  EXPECT_EQ(block.text(), expected);
}

// Printed values read back to within half a unit of their last digit.
void expectRead(const Number& n, double written, int decimals) {
  SCOPED_TRACE(n.text);
  // Guards the dereference below. A failure returns from this helper only; the calling test goes
  // on.
  ASSERT_TRUE(n.value.has_value());
  // With two decimals the bound is 0.005, so a printed 25.51 matches anything from 25.505 to
  // 25.515. The 1e-12 keeps a value right on that edge from failing through floating-point
  // rounding.
  EXPECT_NEAR(*n.value, written, 0.5 * std::pow(10.0, -decimals) + 1e-12);
}

TEST(ReportRoundTripTest, EverySectionReadsBackWhatWasWritten) {
  const SolvedGeometry state = typicalDesign();
  Lines out;
  writeHeader(out, state);
  writeDimensions(out, state);
  // The warning has its place between the dimension block and the machining table, and is later
  // compared as the whole line.
  out.line(designWarning(DesignFault::kMainDepth));

  // Start, step and count: rows at diameters 0, 0.5, 1.0 and 1.5.
  const DiameterRange range{0.0f, 0.5f, 4};
  writeMachiningHeading(out);
  writeMachiningRows(out, range, state);

  const FeedLines& feed = feedLines();
  // An empty line starts a section; it is written here, ahead of the heading's own layout.
  out.line("");
  writeLayout(out, feed.apertureHeading);
  writeLayout(out, feed.feed, {60.0f, 10.0f});
  writeLayout(out, feed.spillover, {-0.018f});
  writeLayout(out, feed.taper, {-1.633f});

  const PatternLines& pattern = patternLines();
  writeLayout(out, pattern.uSpaceColumns);
  writeLayout(out, pattern.uSpaceRow, {0.0f, 0.0f});
  writeLayout(out, pattern.uSpaceRow, {0.5f, -3.25f});
  // The label is passed with its leading space and reads back as "mm". The 20 is printed as given:
  // the label does not convert it.
  writeLayout(out, pattern.mainDiameter, {20.0f, std::string_view(" mm")});
  writeLayout(out, pattern.frequency, {12.5f});
  writeLayout(out, pattern.directivity, {52.3f});
  out.line("");
  writeLayout(out, pattern.absolute);
  out.line("");
  writeLayout(out, pattern.angleColumns);
  writeLayout(out, pattern.angleRow, {-1.25f, -20.5f});

  const SweepLines& sweep = sweepLines();
  out.line("");
  // This heading fixes the beamwidth at 60, so the sweep reads back as Sweep::Mode::kLevel: the
  // level is what its rows vary.
  writeLayout(out, sweep.beamwidthHeading, {60.0f});
  writeLayout(out, sweep.beamwidthColumns);
  writeLayout(out, sweep.row, {12.0f, -0.02f, -1.6f, -1.62f});

  auto read = readReport(out.text());
  // The message is fetched only when the check fails, and then the variant does hold a fault.
  ASSERT_TRUE(std::holds_alternative<Report>(read))
      << std::get<ReportFault>(read).message;
  const Report& report = std::get<Report>(read);
  EXPECT_FALSE(report.cutShort) << report.cutShort->missing;
  ASSERT_EQ(report.designs.size(), 1u);
  const Design& d = report.designs[0];

  expectRead(d.focalLength, 8, 4);
  expectRead(d.subDiameter, 3, 4);
  expectRead(d.mainDiameter, 20, 4);
  expectRead(d.feedHalfAngleDeg, state.feedHalfAngle / kDegree, 2);
  const auto rows = dimensionRows();
  // Dimensions are stored in the order of the table, so one index picks the value read and the
  // member, scale and decimals it was printed with.
  for (int i = 0; i < kDimensionCount; ++i) {
    expectRead(d.dimensions[i], state.*rows[i].member / rows[i].scale,
               rows[i].decimals);
  }
  EXPECT_EQ(d.warning, designWarning(DesignFault::kMainDepth));

  ASSERT_TRUE(d.machining);
  ASSERT_EQ(d.machining->rows.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const float diameter = 0.5f * static_cast<float>(i);
    expectRead(d.machining->rows[i][0], diameter, 3);
    // The expected depth is computed anew for each diameter, so rows that were swapped or shifted
    // would show.
    expectRead(d.machining->rows[i][1], machiningDepth(state, diameter), 3);
  }
  // The text is compared because a printed "-0.000" would read back within the tolerance and pass
  // the check above.
  EXPECT_EQ(d.machining->rows[0][1].text, "0.000");  // the top

  EXPECT_TRUE(d.apertureMapped);
  ASSERT_EQ(d.feeds.size(), 1u);
  const Feed& f = d.feeds[0];
  expectRead(f.beamwidthDeg, 60, 2);
  expectRead(f.levelDb, 10, 2);
  expectRead(f.spilloverDb, -0.018, 3);
  expectRead(f.taperDb, -1.633, 3);
  ASSERT_EQ(f.patterns.size(), 2u);
  const PatternTable& u = f.patterns[0];
  EXPECT_EQ(u.kind, PatternTable::Kind::kUSpace);
  ASSERT_EQ(u.rows.size(), 2u);
  expectRead(u.rows[1][0], 0.5, 4);
  expectRead(u.rows[1][1], -3.25, 3);
  const PatternTable& a = f.patterns[1];
  EXPECT_EQ(a.kind, PatternTable::Kind::kAngle);
  expectRead(a.block.mainDiameter, 20, 3);
  EXPECT_EQ(a.block.unitLabel, "mm");
  expectRead(a.block.frequencyGHz, 12.5, 4);
  expectRead(a.block.directivityDb, 52.3, 2);
  EXPECT_FALSE(a.block.normalized);
  ASSERT_EQ(a.rows.size(), 1u);
  expectRead(a.rows[0][0], -1.25, 4);
  expectRead(a.rows[0][1], -20.5, 2);

  ASSERT_TRUE(d.sweep);
  EXPECT_EQ(d.sweep->mode, Sweep::Mode::kLevel);
  expectRead(d.sweep->fixed, 60, 2);
  ASSERT_EQ(d.sweep->rows.size(), 1u);
  // Decimal literals rather than the floats written above; the first column is printed with two
  // decimals and the losses with three, so each has its own bound.
  const double row[] = {12, -0.02, -1.6, -1.62};
  const int decimals[] = {2, 3, 3, 3};
  for (int i = 0; i < 4; ++i)
    expectRead(d.sweep->rows[0][i], row[i], decimals[i]);
}

}  // namespace
}  // namespace ringfocus::report
