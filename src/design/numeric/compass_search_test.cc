#include "design/numeric/compass_search.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ringfocus {
namespace {

// A search that keeps the best value of f, as the callers do.
template <class F>
struct Minimiser {
  F f;
  double best;
  bool operator()(double i, double j) {
    const double v = f(i, j);
    if (v >= best) return false;
    best = v;
    return true;
  }
};

TEST(CompassSearchTest, FindsTheMinimumOfABowlToItsLastStep) {
  auto bowl = [](double i, double j) {
    return (i - 2.3) * (i - 2.3) + 3.0 * (j - 1.7) * (j - 1.7);
  };
  Minimiser<decltype(bowl)> m{bowl, bowl(0, 0)};
  const CompassOutcome out =
      compassSearch({0, 0}, {5, 5}, 2, {0.5, 1.0 / 1024, 2000}, m);
  EXPECT_NEAR(out.reached.i, 2.3, 1.0 / 1024);
  EXPECT_NEAR(out.reached.j, 1.7, 1.0 / 1024);
  EXPECT_DOUBLE_EQ(m.best, bowl(out.reached.i, out.reached.j));
}

// One dimension holds the second coordinate; bounds clamp the search onto
// the edge where the minimum lies outside.
TEST(CompassSearchTest, HoldsTheSecondCoordinateAndStaysInBounds) {
  auto slope = [](double i, double j) { return -i + 100.0 * j * j; };
  Minimiser<decltype(slope)> m{slope, slope(1, 0.25)};
  const CompassOutcome out =
      compassSearch({1, 0.25}, {3, 3}, 1, {0.5, 1.0 / 16, 100}, m);
  EXPECT_EQ(out.reached.i, 3.0);
  EXPECT_EQ(out.reached.j, 0.25);
}

// The budget ends the search even in the middle of a step's neighbours.
TEST(CompassSearchTest, SpendsNoMoreThanItsEvaluations) {
  int calls = 0;
  auto never = [&](double, double) {
    ++calls;
    return false;
  };
  const CompassOutcome out =
      compassSearch({1, 1}, {2, 2}, 2, {0.5, 1e-9, 11}, never);
  EXPECT_EQ(calls, 11);
  EXPECT_EQ(out.evaluations, 11);
  EXPECT_EQ(out.reached.i, 1.0);
}

}  // namespace
}  // namespace ringfocus
