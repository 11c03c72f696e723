/*
 * Checks the in-place sort of a key array with two companion arrays. Small tables are compared
 * with hand-written results, a 201-element permutation shows that the pairs survive a deeper heap,
 * and degenerate inputs cover one element, unequal lengths and NaN. The sort only moves values, so
 * results are compared exactly.
 */
#include "design/aperture/companion_sort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace ringfocus {
namespace {

struct SortCase {
  const char* name;
  std::vector<float> keys, b, c;                    // before
  std::vector<float> sortedKeys, sortedB, sortedC;  // after
};

TEST(CompanionSortTest, SortsKeysAndMovesCompanions) {
  const SortCase cases[] = {
      {"ascending",
       {1, 2, 3, 4, 5},
       {10, 20, 30, 40, 50},
       {-1, -2, -3, -4, -5},
       {1, 2, 3, 4, 5},
       {10, 20, 30, 40, 50},
       {-1, -2, -3, -4, -5}},
      {"descending",
       {5, 4, 3, 2, 1, 0},
       {0, 1, 2, 3, 4, 5},
       {6, 7, 8, 9, 10, 11},
       {0, 1, 2, 3, 4, 5},
       {5, 4, 3, 2, 1, 0},
       {11, 10, 9, 8, 7, 6}},
      // (3, 1, 2) with companions (a, b, c) -> (1, 2, 3) with (b, c, a).
      {"3 1 2",
       {3, 1, 2},
       {'a', 'b', 'c'},
       {30, 10, 20},
       {1, 2, 3},
       {'b', 'c', 'a'},
       {10, 20, 30}},
      {"two", {2, 1}, {7, 8}, {9, 10}, {1, 2}, {8, 7}, {10, 9}},
  };
  // Taken by value, because the sort rewrites the vectors in place and the table is const.
  for (SortCase c : cases) {
    SCOPED_TRACE(c.name);
    sortWithCompanions(static_cast<std::int32_t>(c.keys.size()), c.keys, c.b,
                       c.c);
    EXPECT_EQ(c.keys, c.sortedKeys);
    EXPECT_EQ(c.b, c.sortedB);
    EXPECT_EQ(c.c, c.sortedC);
  }
}

// 201 keys in scrambled order (the mapping's size) come out ascending, each
// companion still beside its key.
TEST(CompanionSortTest, LongScrambledTableKeepsPairs) {
  std::vector<float> keys, b, c;
  for (int i = 0; i < 201; ++i) {
    // 73 and 201 share no factor, so the products modulo 201 give 0 to 200 once each (0, 73, 146,
    // 18, ...); after sorting, key i must stand at index i.
    float key = static_cast<float>((i * 73) % 201);
    keys.push_back(key);
    b.push_back(key * 2.0f);
    c.push_back(-key);
  }
  sortWithCompanions(201, keys, b, c);
  for (int i = 0; i < 201; ++i) {
    EXPECT_EQ(keys[i], static_cast<float>(i));
    EXPECT_EQ(b[i], 2.0f * keys[i]);
    EXPECT_EQ(c[i], -keys[i]);
  }
}

TEST(CompanionSortTest, DegenerateInputsStayInBounds) {
  std::vector<float> one = {4}, b = {5}, c = {6};
  sortWithCompanions(1, one, b, c);
  EXPECT_EQ(one[0], 4);
  std::vector<float> keys = {3, 1, 2};
  std::vector<float> shortB = {1, 2};  // shorter than n: n is cut to 2
  std::vector<float> cc = {0, 0, 0};
  // Only the first two elements take part: keys 3, 1 become 1, 3 with their companions swapped,
  // and the third key, 2, stays last.
  sortWithCompanions(3, keys, shortB, cc);
  EXPECT_EQ(keys, (std::vector<float>{1, 3, 2}));
  EXPECT_EQ(shortB, (std::vector<float>{2, 1}));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> withNan = {2, nan, 1}, nb = {0, 1, 2}, nc = {0, 1, 2};
  // No order is defined, but all values survive.
  sortWithCompanions(3, withNan, nb, nc);
  int nans = 0;
  // NaN is unequal even to itself, so it is counted with isnan instead of compared.
  for (float v : withNan) nans += std::isnan(v) ? 1 : 0;
  EXPECT_EQ(nans, 1);
}

}  // namespace
}  // namespace ringfocus
