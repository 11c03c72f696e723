/*
 * Drives falsePositionRoot with small functions whose zeros are known and checks the root, the
 * status and the number of calls for each way a search can end. The functions log their calls in
 * file-level variables, which the fixture resets before each test.
 */
#include "design/geometry/root_finder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ringfocus {
namespace {

// The functions record every trial value they are called with, and check
// that the elements not solved for reach them untouched.
std::vector<float> trials;
// File-level because ParamFunction is a plain function type, which cannot carry captured state.
bool othersTouched = false;
constexpr int kSolvedFor = 3;

float trialValue(const RayTraceParams& p) {
  for (int i = 1; i <= 5; ++i) {
    // SetUp stores 10 times the position, so positions 1, 2, 4 and 5 must still read 10, 20, 40
    // and 50.
    if (i != kSolvedFor && p.at(i) != 10.0f * i) othersTouched = true;
  }
  trials.push_back(p.at(kSolvedFor));
  return p.at(kSolvedFor);
}

float squareLessTwo(const RayTraceParams& p) {
  const float x = trialValue(p);
  return x * x - 2;
}
float twoLessSquare(const RayTraceParams& p) { return -squareLessTwo(p); }
float squarePlusOne(const RayTraceParams& p) {
  const float x = trialValue(p);
  return x * x + 1;
}
float linearFromOne(const RayTraceParams& p) { return trialValue(p) - 1; }
// Very flat near its zero: one end stays fixed and the other creeps.
float tenthPower(const RayTraceParams& p) {
  // From 0.5 and 2 the values are about -0.5 and 1023.5, so the first step moves the lower end by
  // only about 0.0007, while the zero lies near 0.933.
  return std::pow(trialValue(p), 10.0f) - 0.5f;
}

class RootFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    trials.clear();
    othersTouched = false;
    for (int i = 1; i <= 5; ++i) params.at(i) = 10.0f * i;
  }
  float solve(ParamFunction* f, float x1, float x2) {
    const RootSearch search =
        falsePositionRoot(f, x1, x2, params, kSolvedFor, 0.00001f);
    status = search.status;
    return search.root;
  }
  RayTraceParams params;
  RootStatus status{};
};

TEST_F(RootFinderTest, FindsTheRootWithEitherSignAtTheFirstEnd) {
  for (ParamFunction* f : {&squareLessTwo, &twoLessSquare}) {
    // Without this, the second pass would read the first function's trials at indices 0 and 1.
    trials.clear();
    EXPECT_NEAR(solve(f, 0, 2), std::sqrt(2.0), 1e-5);
    EXPECT_EQ(status, RootStatus::kConverged);
    EXPECT_EQ(trials[0], 0.0f);  // both ends first, x1 before x2
    EXPECT_EQ(trials[1], 2.0f);
    EXPECT_LT(trials.size(), 32u);
    EXPECT_EQ(params.at(kSolvedFor), trials.back());
  }
  EXPECT_FALSE(othersTouched);
}

TEST_F(RootFinderTest, ZeroAtTheFirstEndTakesOneStep) {
  // The end values 0 and 2 have product 0, which passes the sign check; the first interpolation
  // then lands on 1 exactly.
  EXPECT_EQ(solve(linearFromOne, 1, 3), 1.0f);
  EXPECT_EQ(status, RootStatus::kConverged);
  EXPECT_EQ(trials.size(), 3u);
}

TEST_F(RootFinderTest, NoSignChangeGivesOneAndAHalfTimesTheUpperEnd) {
  EXPECT_EQ(solve(squarePlusOne, 0.5f, 2), 3.0f);
  EXPECT_EQ(status, RootStatus::kNoSignChange);
  EXPECT_EQ(trials.size(), 2u);
  EXPECT_EQ(params.at(kSolvedFor), 2.0f);
}

TEST_F(RootFinderTest,
       ThirtyStepsWithoutConvergenceGiveTwoThirdsOfTheLowerEnd) {
  EXPECT_EQ(solve(tenthPower, 0.5f, 2), 0.66f * 0.5f);
  EXPECT_EQ(status, RootStatus::kNotConverged);
  // Two calls for the ends plus one for each of the 30 steps.
  EXPECT_EQ(trials.size(), 32u);
  // The last trial stays in place although it is not the result.
  EXPECT_EQ(params.at(kSolvedFor), trials.back());
  EXPECT_GT(trials.back(), 0.5f);
  EXPECT_FALSE(othersTouched);
}

TEST_F(RootFinderTest, NotANumberEndsAfterThirtySteps) {
  auto notANumber = [](const RayTraceParams& p) {
    trialValue(p);
    return std::nanf("");
  };
  // Comparisons with NaN are false, so neither the sign check nor the convergence test returns
  // early, and the result is 0.66 * x1.
  EXPECT_EQ(solve(notANumber, 1, 2), 0.66f);
  EXPECT_EQ(status, RootStatus::kNotConverged);
  EXPECT_EQ(trials.size(), 32u);
}

}  // namespace
}  // namespace ringfocus
