#include "design/geometry/design_verdict.h"

#include <gtest/gtest.h>

#include <vector>

#include "design/geometry/design_solution.h"

namespace ringfocus {
namespace {

struct VerdictCase {
  const char* name;
  DesignInputs inputs;
  std::vector<double> wavelengths;
  bool warned;
  bool sound, landsRight, spreadRight;
};

// A sound design, the same against a wavelength its path spread exceeds
// by far, with a printed warning, and a unit slip: a 3 m dish given in
// millimetres with a 0.8 mm subreflector, whose rays pass the design check
// yet do not fill the main reflector.
const VerdictCase kCases[] = {
    {"sound", {8, 20, 3, 0.6f}, {0.03}, false, true, true, true},
    {"no wavelength", {8, 20, 3, 0.6f}, {}, false, true, true, true},
    {"wavelength of 1 nm",
     {8, 20, 3, 0.6f},
     {0.03, 1e-9},
     false,
     false,
     true,
     false},
    {"warned", {8, 20, 3, 0.6f}, {0.03}, true, false, true, true},
    {"unit slip", {1200, 3000, 0.8f, 0.6f}, {30}, false, false, false, true},
};

TEST(DesignVerdictTest, SoundOnlyWithinEveryLimit) {
  for (const VerdictCase& c : kCases) {
    SCOPED_TRACE(c.name);
    SolvedGeometry s;
    const bool found = solveInputs(s, c.inputs);
    const DesignVerdict v =
        designVerdict(s, checkPathLengths(s), found, c.wavelengths, c.warned);
    EXPECT_EQ(v.fault, DesignFault::kNone);
    EXPECT_EQ(v.sound(), c.sound);
    EXPECT_EQ(v.landsRight, c.landsRight);
    EXPECT_EQ(v.spreadRight(), c.spreadRight);
    EXPECT_DOUBLE_EQ(v.spreadLimit, kSpreadLimitOfD * c.inputs.mainDiameter);
  }
}

// Judged at the knots alone (by Newton's steps from each knot's angle),
// the profile error is the knots' as the bisection finds it; the spline
// between them only adds to it. A narrow, a wide and a deep design.
TEST(DesignVerdictTest, KnotsAloneGiveTheKnotsError) {
  const DesignInputs kDesigns[] = {
      {8, 20, 3, 0.6f}, {6, 16, 4, 0.35f}, {2.401f, 7.6f, 2.178f, 1.419f}};
  for (const DesignInputs& in : kDesigns) {
    SCOPED_TRACE(in.feedAnswer);
    SolvedGeometry s;
    const bool found = solveInputs(s, in);
    const PathCheck check = checkPathLengths(s);
    const DesignVerdict full = designVerdict(s, check, found, {}, false);
    const DesignVerdict knots = designVerdict(s, check, found, {}, false, 1);
    EXPECT_EQ(knots.profile.splineError, 0);
    EXPECT_NEAR(knots.profile.knotError, full.profile.knotError,
                1e-12 * in.mainDiameter);
    EXPECT_LE(knots.profileError, full.profileError + 1e-12 * in.mainDiameter);
  }
}

}  // namespace
}  // namespace ringfocus
