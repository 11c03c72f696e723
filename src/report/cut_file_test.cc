/*
 * Runs hand-made polar cuts through the Ticra and CSV writers and checks the text they produce. A
 * sink that keeps lines in memory stands in for a file, so a test can index single lines or join
 * them again. The last test closes the loop by passing the written cuts to the feed reader and
 * comparing the fields bit for bit.
 */
#include "report/cut_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "design/feed/cut_feed_file.h"

namespace ringfocus {
namespace {

struct Lines : LineSink {
  std::vector<std::string> lines;
  // Copies the text, since the view need not outlive the call.
  void line(std::string_view text) override { lines.emplace_back(text); }
};

// Two cuts of two angles: the layout other programs read, field by field.
TEST(CutFileTest, TicraPolarCutsInLudwigsThirdDefinition) {
  const PolarCut cuts[] = {
      {0.0,
       -1.0,
       2.0,
       {{{1.5, -0.25}, {0.0, 1e-3}}, {{-2.0, 0.0}, {0.5, 0.0}}}},
      {90.0, -1.0, 2.0, {{{3.0, 0.0}, {0.0, 0.0}}, {{0.0, 0.0}, {0.0, 0.0}}}},
  };
  Lines out;
  writeTicraCut(out, "typical design", cuts);
  // Each cut gives a title, a parameter line and two angle rows, so the second cut starts at index
  // 4. The assertion stops the test before a missing line is indexed.
  ASSERT_EQ(out.lines.size(), 8u);
  EXPECT_EQ(out.lines[0], "typical design, phi = 0 deg");
  EXPECT_EQ(out.lines[4], "typical design, phi = 90 deg");
  // V_INI V_INC V_NUM C ICOMP ICUT NCOMP, read back as numbers.
  std::istringstream parameters(out.lines[5]);
  double start, step, phi;
  int count, icomp, icut, ncomp;
  parameters >> start >> step >> count >> phi >> icomp >> icut >> ncomp;
  EXPECT_EQ(start, -1.0);
  EXPECT_EQ(step, 2.0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(phi, 90.0);
  EXPECT_EQ(icomp, 3);
  EXPECT_EQ(icut, 1);
  EXPECT_EQ(ncomp, 2);
  // Nothing but blanks may follow the seventh number.
  EXPECT_TRUE(parameters.eof() || (parameters >> std::ws).eof());
  std::istringstream row(out.lines[2]);
  double v[4];
  row >> v[0] >> v[1] >> v[2] >> v[3];
  EXPECT_EQ(v[0], 1.5);
  EXPECT_EQ(v[1], -0.25);
  EXPECT_EQ(v[2], 0.0);
  EXPECT_EQ(v[3], 1e-3);  // 17 digits read back to the same double
}

TEST(CutFileTest, CsvRowsCarryTheAngleAndTheGain) {
  const PolarCut cuts[] = {
      {45.0, -0.5, 0.25, {{{3.0, 4.0}, {0.0, 0.0}}, {{0.1, 0.0}, {0.0, 0.1}}}}};
  Lines out;
  writeCutCsv(out, cuts);
  ASSERT_EQ(out.lines.size(), 3u);
  EXPECT_EQ(out.lines[0],
            "phi_deg,theta_deg,gain_db,co_re,co_im,cross_re,cross_im");
  // |3 + 4j|^2 = 25: 13.979400086720377 dB.
  EXPECT_EQ(out.lines[1], "45,-0.5,13.979400086720377,3,4,0,0");
  // The second angle is -0.5 + 1 * 0.25 = -0.25; the rest of the row is not compared.
  EXPECT_EQ(out.lines[2].substr(0, 8), "45,-0.25");
}

// A feed's cuts written over 0 to 180 degrees read back as a measured feed,
// every number to the last bit.
TEST(CutFileTest, AFeedsCutsReadBackThroughTheFeedReader) {
  std::vector<FarField> e, h;
  // 361 samples 0.5 degrees apart reach 180 degrees inclusive.
  for (int i = 0; i <= 360; ++i) {
    const double t = 0.5 * i * std::numbers::pi / 180;
    const double level = std::pow(std::cos(t / 2), 12);
    e.push_back({std::polar(level, 3 * (1 - std::cos(t))), {0.0, 0.0}});
    h.push_back({std::polar(0.9 * level, 2 * (1 - std::cos(t))),
                 {1e-3 * std::sin(t), 0.0}});
  }
  const PolarCut cuts[] = {{0.0, 0.0, 0.5, e}, {90.0, 0.0, 0.5, h}};
  Lines out;
  writeTicraCut(out, "feed", cuts);
  std::string text;
  // The sink receives lines without their ends, so CR LF is added here.
  for (const std::string& line : out.lines) text += line + "\r\n";
  const auto read = readCutFile(text);
  // The streamed fault is evaluated only on failure, when the variant does hold one.
  ASSERT_TRUE(std::holds_alternative<FeedCuts>(read))
      << std::get<CutFileFault>(read).what;
  const FeedCuts& feed = std::get<FeedCuts>(read);
  ASSERT_EQ(feed.thetaDeg.size(), e.size());
  for (std::size_t i = 0; i < e.size(); ++i) {
    EXPECT_EQ(feed.e.co[i], e[i].co);
    EXPECT_EQ(feed.h.co[i], h[i].co);
    EXPECT_EQ(feed.h.cross[i], h[i].cross);
  }
  // Only phi 0 and 90 were written, so no diagonal cut may appear.
  EXPECT_FALSE(feed.diagonal.has_value());
}

}  // namespace
}  // namespace ringfocus
