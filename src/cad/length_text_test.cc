#include "cad/length_text.h"

#include <gtest/gtest.h>

namespace ringfocus {
namespace {

struct LengthCase {
  double value;
  const char* expected;
};
// A float's value prints as the float's shortest decimal; anything else as
// the double's, so that it still reads back exactly.
constexpr LengthCase kLengthCases[] = {
    {static_cast<double>(1.2f), "1.2"},      // a typed diameter
    {static_cast<double>(2.4f) / 2, "1.2"},  // the rim radius of 2.4
    {static_cast<double>(0.3f), "0.3"},      //
    {1.2, "1.2"},                            // the double itself
    {0.1 + 0.2, "0.30000000000000004"},      // a computed length
    {static_cast<double>(1.2f) + 1e-12, "1.200000047684716"},
    {0.0, "0"},
    {-0.5, "-0.5"},
};

TEST(LengthTextTest, AFloatPrintsAsItsShortestDecimal) {
  for (const LengthCase& c : kLengthCases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(lengthText(c.value), c.expected);
  }
}

}  // namespace
}  // namespace ringfocus
