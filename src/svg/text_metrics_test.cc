#include "svg/text_metrics.h"

#include <gtest/gtest.h>

#include <string_view>

namespace ringfocus::view {
namespace {

struct WidthCase {
  const char* text;
  bool bold;
  double em;  // width at a size of 1
};
// Arial's published advance widths in thousandths of an em (its AFM file),
// which Liberation Sans matches to the unit.
constexpr WidthCase kWidths[] = {
    {"0123456789", false, 10 * 0.556},
    {" ", false, 0.278},
    {"W", false, 0.944},
    {"il", false, 0.222 + 0.222},
    {"Beamwidth", false,
     0.667 + 0.556 * 2 + 0.833 + 0.722 + 0.222 + 0.556 * 2 + 0.278},
    {"il", true, 0.278 + 0.278},
    {"\u2212", false, 0.584},  // the minus sign, as wide as the plus
    {"\u00b0", false, 0.400},
};

TEST(TextMetricsTest, WidthsAreTheFontsAdvances) {
  for (const WidthCase& c : kWidths) {
    SCOPED_TRACE(c.text);
    // The AFM rounds each width to a thousandth: half of one a character.
    EXPECT_NEAR(textWidth(c.text, 1000, c.bold), 1000 * c.em,
                0.5 * static_cast<double>(std::string_view(c.text).size()));
  }
  // Nothing the table lacks is narrower than an em.
  EXPECT_DOUBLE_EQ(textWidth("\u2603", 12), 12);
  EXPECT_DOUBLE_EQ(textWidth("", 12), 0);
}

TEST(TextMetricsTest, BoxFollowsTheAnchorAndTheRotation) {
  const double w = textWidth("rim", 10);
  const Box start = textBox({100, 50}, "rim", {10, Anchor::kStart});
  EXPECT_DOUBLE_EQ(start.left, 100);
  EXPECT_DOUBLE_EQ(start.width(), w);
  EXPECT_LT(start.top, 50 - 9);  // the ascent, above the baseline
  EXPECT_GT(start.bottom, 50 + 2);
  const Box end = textBox({100, 50}, "rim", {10, Anchor::kEnd});
  EXPECT_DOUBLE_EQ(end.right, 100);
  const Box middle = textBox({100, 50}, "rim", {10, Anchor::kMiddle});
  EXPECT_DOUBLE_EQ(middle.left + middle.right, 200);
  // Turned a quarter up: the text runs from the anchor upwards.
  const Box up =
      textBox({100, 50}, "rim", {10, Anchor::kStart, "#000", false, -90});
  EXPECT_NEAR(up.bottom, 50, 1e-9);
  EXPECT_NEAR(up.height(), w, 1e-9);
  EXPECT_NEAR(up.width(), start.height(), 1e-9);
}

TEST(TextMetricsTest, SegmentsCrossBoxesOnlyWhereTheyPass) {
  const Box box{10, 10, 20, 20};
  struct Case {
    Point a, b;
    bool crosses;
  } const cases[] = {
      {{0, 15}, {30, 15}, true},   // straight through
      {{12, 12}, {13, 13}, true},  // wholly inside
      {{0, 0}, {30, 30}, true},    // corner to corner
      {{0, 25}, {30, 25}, false},  // below
      {{0, 9}, {9, 0}, false},     // past the corner
      {{15, 0}, {15, 9}, false},   // stops short
  };
  for (const Case& c : cases) {
    EXPECT_EQ(crosses(box, c.a, c.b), c.crosses) << c.a.x << "," << c.a.y;
    EXPECT_EQ(crosses(box, c.b, c.a), c.crosses) << c.b.x << "," << c.b.y;
  }
}

}  // namespace
}  // namespace ringfocus::view
