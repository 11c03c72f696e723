#include "report/design_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace ringfocus::report {
namespace {

// Every failed condition has its own line, short enough for an 80-column
// display, that a reader of the report can find by its start.
TEST(DesignWarningTest, OneLinePerCondition) {
  const DesignFault kFaults[] = {
      DesignFault::kNoAxisOffset, DesignFault::kNotFinite,
      DesignFault::kEccentricity, DesignFault::kSubNotSmaller,
      DesignFault::kAxisOffset,   DesignFault::kMainDepth,
      DesignFault::kProfileFolds,
  };
  EXPECT_EQ(designWarning(DesignFault::kNone), nullptr);
  std::string previous;
  for (DesignFault fault : kFaults) {
    ASSERT_NE(designWarning(fault), nullptr);
    const std::string text = designWarning(fault);
    SCOPED_TRACE(text);
    EXPECT_LT(text.size(), 80u);
    EXPECT_TRUE(text.starts_with(" Warning: "));
    EXPECT_TRUE(text.starts_with(kWarningStart));
    EXPECT_TRUE(text.ends_with("; these dimensions are not a design"));
    EXPECT_NE(text, previous);
    previous = text;
  }
}

// A feed in its own rays and a design that fails the traced check warn in
// the same style, each with its own line.
TEST(DesignWarningTest, FeedAndCheckWarningsLikeTheOthers) {
  EXPECT_EQ(feedWarning(FeedHazard::kNone), nullptr);
  const std::string lines[] = {feedWarning(FeedHazard::kInsideSubreflector),
                               feedWarning(FeedHazard::kRaysThroughFeed),
                               feedWarning(FeedHazard::kRaysNearFeed),
                               std::string(kUnsoundWarning)};
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_LT(lines[i].size(), 80u);
    EXPECT_TRUE(lines[i].starts_with(kWarningStart));
    for (std::size_t k = 0; k < i; ++k) EXPECT_NE(lines[i], lines[k]);
  }
}

}  // namespace
}  // namespace ringfocus::report
