/*
 * Checks tick positions, counts and decimals over ranges from below a millionth to above a
 * thousand, then outward rounding and labels.
 */
#include "svg/round_ticks.h"

#include <gtest/gtest.h>

namespace ringfocus::view {
namespace {

struct TickCase {
  Range range;
  double first, step;
  int count, decimals;
};

// Steps of 1, 2 or 5 times a power of ten, ticks on multiples of the step.
TEST(RoundTicksTest, TicksFallOnRoundValues) {
  const TickCase cases[] = {
      {{0, 10}, 0, 2, 6, 0},          {{-0.3, 0.3}, -0.3, 0.1, 7, 1},
      {{-60, 0}, -60, 10, 7, 0},      {{0.27, 9.7}, 2, 2, 4, 0},
      {{1200, 1457}, 1200, 50, 6, 0}, {{-2.7e-7, 4e-7}, -2e-7, 2e-7, 4, 7},
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.range.lo << " to " << c.range.hi);
    const Ticks t = roundTicks(c.range);
    // The tolerance scales with the step, since a fixed one would be meaningless for both 2e-7 and
    // 50.
    EXPECT_NEAR(t.first, c.first, 1e-9 * c.step);
    EXPECT_DOUBLE_EQ(t.step, c.step);
    EXPECT_EQ(t.count, c.count);
    EXPECT_EQ(t.decimals, c.decimals);
  }
}

TEST(RoundTicksTest, RangesWidenToRoundValuesAndLabelsHaveNoNegativeZero) {
  const Range r = roundRange({-17.57, -0.02});
  EXPECT_EQ(r.lo, -20);
  EXPECT_EQ(r.hi, 0);
  // A range without width must open on both sides of its value, or the chart's scale would divide
  // by zero.
  const Range flat = roundRange({3, 3});
  EXPECT_LT(flat.lo, 3);
  EXPECT_GT(flat.hi, 3);
  EXPECT_EQ(tickLabel(-0.0000001, 1), "0.0");
  EXPECT_EQ(tickLabel(-0.5, 1), "-0.5");
  EXPECT_EQ(tickLabel(1e-7 * 3, 7), "0.0000003");
}

}  // namespace
}  // namespace ringfocus::view
