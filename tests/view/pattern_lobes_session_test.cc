// The marks the viewer computes for pattern tables, against fine tables of
// the dialog itself: the dialog prints the same radiation integral at a
// step far below the beamwidth, and the marks found in those rows are the
// reference for the marks computed beside a coarse table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "session.h"
#include "view/design_view.h"
#include "view/pattern_marks.h"
#include "view/pattern_points.h"

namespace ringfocus::view {
namespace {

Report reportOf(const std::string& text) {
  auto read = readReport(text);
  EXPECT_TRUE(std::holds_alternative<Report>(read));
  return std::get<Report>(std::move(read));
}

std::string sessionReport(const std::string& answers) {
  const testing::SessionResult run = testing::runSession(answers);
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  return run.files.content("r.txt");
}

// The middle of the run of rows that print the sidelobe's top level; `top`
// is the run's last row.
double plateauMiddle(const PatternTable& table, Point top) {
  const std::vector<Point> rows = patternPoints(table);
  double first = top.x;
  for (const Point& p : rows) {
    if (p.x < top.x && p.y == top.y) first = std::min(first, p.x);
    if (p.x < top.x && p.y != top.y) first = top.x;  // the run restarts
  }
  return (first + top.x) / 2;
}

struct FineCase {
  const char* name;
  const char* design;  // F, D, Ds, f/D and five declined outputs
  const char* feed;
  const char* frequency;
  const char* normalized;
};
// The README's typical design (normalized at 10 GHz) and the wide-feed
// example (absolute level at 12 GHz), both in metres.
constexpr FineCase kFineCases[] = {
    {"typical", "8\n20\n3\n0.6\n", "60 10", "10", "y"},
    {"wide feed", "6\n16\n4\n0.35\n", "140 12", "12", "n"},
};

// One feed, then a U-space table at 0.002 and one at 0.25, an angular
// table at 0.0002 deg and one at 0.1 deg.
std::string fineAndCoarse(const FineCase& c) {
  const std::string angle = std::string("y\n") + c.frequency + "\n4\n";
  return std::string("r.txt\n") + c.design + "n\nn\nn\nn\nn\ny\n" + c.feed +
         "\ny\n0 3 0.002\ny\n0 3 0.25\nn\n" + angle + "0 0.3 0.0002\n" +
         c.normalized + "\n" + angle + "0 1 0.1\n" + c.normalized +
         "\nn\nn\nn\n0\n0\n";
}

TEST(PatternLobesSessionTest, CoarseTablesGetTheMarksOfTheDialogsFineTables) {
  for (const FineCase& c : kFineCases) {
    SCOPED_TRACE(c.name);
    const Report report = reportOf(sessionReport(fineAndCoarse(c)));
    const std::vector<DesignView> views = designViews(report);
    ASSERT_EQ(views.size(), 1u);
    const DesignView& v = views[0];
    ASSERT_EQ(v.patternLobes.size(), 4u);
    const std::vector<PatternTable>& tables = v.design->feeds[0].patterns;
    for (std::size_t fine : {0u, 2u}) {
      const PatternLobes& coarse = v.patternLobes[fine + 1];
      ASSERT_TRUE(coarse.lobes) << coarse.whyNot;
      // The fine table's marks from its rows: the reference.
      const PatternMarks ref = findPatternMarks(patternPoints(tables[fine]));
      ASSERT_TRUE(ref.beamwidth && ref.rightSidelobe);
      const Lobes& l = *coarse.lobes;
      const double bw = l.beamwidth();
      // Rows print 0.01 dB: the 3 dB point in them is good to about a
      // thousandth of the beamwidth; a sidelobe's top prints one level over
      // a run of rows, whose middle is good to a few thousandths.
      EXPECT_NEAR(bw, *ref.beamwidth, 0.003 * bw);
      ASSERT_TRUE(l.firstSidelobe);
      EXPECT_NEAR(l.firstSidelobe->at,
                  plateauMiddle(tables[fine], *ref.rightSidelobe), 0.005 * bw);
      EXPECT_NEAR(coarse.boresightDb + l.firstSidelobe->levelDb,
                  ref.rightSidelobe->y, 0.01);
      // The null lies between the 3 dB point and the sidelobe, deep.
      ASSERT_TRUE(l.firstNull);
      EXPECT_GT(l.firstNull->at, l.halfPower);
      EXPECT_LT(l.firstNull->at, l.firstSidelobe->at);
      EXPECT_LT(l.firstNull->levelDb, l.firstSidelobe->levelDb - 20);
      // The marks do not depend on the rows, only the note on the step.
      const PatternLobes& fineLobes = v.patternLobes[fine];
      ASSERT_TRUE(fineLobes.lobes);
      EXPECT_NEAR(fineLobes.lobes->beamwidth(), bw, 1e-9);
      EXPECT_FALSE(fineLobes.finerStep);
      ASSERT_TRUE(coarse.finerStep);
      EXPECT_LE(*coarse.finerStep, bw / 10);
      EXPECT_GT(*coarse.finerStep, bw / 30);
    }
  }
}

// Every third row of a 0.005 deg table kept, the others removed from the
// report: every computed mark stays where it was.
TEST(PatternLobesSessionTest, ThinningATableLeavesEveryMark) {
  const std::string text = sessionReport(
      "r.txt\n6\n16\n4\n0.35\nn\nn\nn\nn\nn\ny\n140 12\nn\n"
      "y\n12\n4\n0 0.5 0.005\nn\nn\nn\nn\n0\n0\n");
  std::string thinned;
  int row = 0;
  bool inTable = false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at) + 1;
    const std::string line = text.substr(at, end - at);
    at = end;
    if (line.starts_with(" Pattern Angle")) inTable = true;
    const bool isRow = inTable && line.size() == 27;  // F12.4 F13.2 CR LF
    if (!isRow || row++ % 3 == 0) thinned += line;
  }
  ASSERT_GT(row, 40);
  const Report fullReport = reportOf(text), thinReport = reportOf(thinned);
  const std::vector<DesignView> full = designViews(fullReport);
  const std::vector<DesignView> thin = designViews(thinReport);
  ASSERT_EQ(thin[0].design->feeds[0].patterns[0].rows.size(),
            static_cast<std::size_t>((row + 2) / 3));
  const PatternLobes& a = full[0].patternLobes[0];
  const PatternLobes& b = thin[0].patternLobes[0];
  ASSERT_TRUE(a.lobes && b.lobes && a.lobes->firstNull &&
              a.lobes->firstSidelobe && b.lobes->firstNull &&
              b.lobes->firstSidelobe);
  const double bw = a.lobes->beamwidth();
  EXPECT_NEAR(b.lobes->beamwidth(), bw, 0.01 * bw);
  EXPECT_NEAR(b.lobes->firstNull->at, a.lobes->firstNull->at, 0.01 * bw);
  EXPECT_NEAR(b.lobes->firstSidelobe->at, a.lobes->firstSidelobe->at,
              0.01 * bw);
  EXPECT_NEAR(b.lobes->firstSidelobe->levelDb, a.lobes->firstSidelobe->levelDb,
              0.05);
  EXPECT_NEAR(b.boresightDb, a.boresightDb, 0.05);
  // 0.005 deg is a tenth of this beamwidth or less; three times it is not.
  EXPECT_FALSE(a.finerStep);
  EXPECT_TRUE(b.finerStep);
}

}  // namespace
}  // namespace ringfocus::view
