#include "design/analysis_kind.h"

#include <gtest/gtest.h>

namespace ringfocus {
namespace {

// The names a study file and the module accept, each read back to the kind
// that writes it; near-misses are no kind.
TEST(AnalysisKindTest, NamesReadBackAndNearMissesAreRefused) {
  for (const char* name :
       {"geometrical-optics", "physical-optics-near-best", "physical-optics"}) {
    SCOPED_TRACE(name);
    const std::optional<AnalysisKind> kind = analysisKindNamed(name);
    ASSERT_TRUE(kind);
    EXPECT_STREQ(analysisKindName(*kind), name);
  }
  for (const char* name : {"", "physical-optics ", "Physical-optics",
                           "physical-optics-near", "ray-tracing"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(analysisKindNamed(name));
  }
  EXPECT_FALSE(usesPhysicalOptics(AnalysisKind::kGeometricalOptics));
  EXPECT_TRUE(usesPhysicalOptics(AnalysisKind::kPhysicalOpticsNearBest));
}

}  // namespace
}  // namespace ringfocus
