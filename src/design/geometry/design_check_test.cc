/*
 * Exercises checkDesign in two ways. The first table solves designs from their inputs and expects
 * the fault that the solved geometry leads to. The second starts from one solved design that
 * passes, overwrites a value or two and passes true for the search result, which reaches limits
 * that solving would hardly hit exactly.
 */
#include "design/geometry/design_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "design/geometry/design_solution.h"
#include "design/geometry/sub_profile.h"
#include "design/profile/spline_table.h"

namespace ringfocus {
namespace {

struct SolvedCase {
  const char* name;
  // In the order focalLength, mainDiameter, subDiameter, feedAnswer. A negative last number is the
  // full subtended angle in degrees: -60 gives a feed half-angle of 30 degrees.
  DesignInputs inputs;
  DesignFault expected;
};

// Designs as the dialog solves them.
const SolvedCase kSolvedCases[] = {
    {"typical", {8, 20, 3, 0.6f}, DesignFault::kNone},
    {"subtended angle", {10, 40, 4, -60}, DesignFault::kNone},
    // The feed behind the main-vertex plane (mainVertexToFeed < 0).
    {"feed behind the vertex plane",
     {2.401f, 7.6f, 2.178f, 1.419f},
     DesignFault::kNone},
    // Wide feeds and deep reflectors, where the four-quadrant arctangent
    // matters.
    {"wide feed", {6, 16, 4, 0.35f}, DesignFault::kNone},
    {"wide feed, deep", {8, 20, 3, 0.43f}, DesignFault::kNone},
    {"deep main reflector", {4, 20, 3, 0.6f}, DesignFault::kNone},
    // The profile turns back from point 228 on, but outside the rim radius.
    {"turns back beyond the rim",
     {2.73f, 13.1f, 1.77f, -130.6f},
     DesignFault::kNone},
    {"subreflector larger", {8, 20, 25, 0.6f}, DesignFault::kNoAxisOffset},
    {"subreflector as large", {8, 20, 20, 0.6f}, DesignFault::kNoAxisOffset},
    {"no sign change in the scan",
     {0.5f, 50, 3, 0.05f},
     DesignFault::kNoAxisOffset},
    // The ellipse is widest at the rim and turns back from there.
    {"folds at the rim", {2, 20, 3, 0.6f}, DesignFault::kProfileFolds},
};

TEST(CheckDesignTest, SolvedDesigns) {
  for (const SolvedCase& c : kSolvedCases) {
    SCOPED_TRACE(c.name);
    SolvedGeometry state;
    const bool found = solveInputs(state, c.inputs);
    EXPECT_EQ(checkDesign(state, found), c.expected);
  }
}

struct ChangedCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; they work on the
  // geometry passed in alone.
  void (*change)(SolvedGeometry&);
  DesignFault expected;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The typical design with one value changed; each condition at its edge.
const ChangedCase kChangedCases[] = {
    {"NaN axis tilt", [](SolvedGeometry& s) { s.axisTilt = kNaN; },
     DesignFault::kNotFinite},
    {"infinite top", [](SolvedGeometry& s) { s.subTopHeight = kInf; },
     DesignFault::kNotFinite},
    {"NaN eccentricity", [](SolvedGeometry& s) { s.eccentricity = kNaN; },
     DesignFault::kNotFinite},
    {"eccentricity 1", [](SolvedGeometry& s) { s.eccentricity = 1; },
     DesignFault::kEccentricity},
    {"eccentricity -0.99", [](SolvedGeometry& s) { s.eccentricity = -0.99f; },
     DesignFault::kEccentricity},
    {"eccentricity 0", [](SolvedGeometry& s) { s.eccentricity = 0; },
     DesignFault::kNone},
    {"subreflector as large",
     [](SolvedGeometry& s) { s.subDiameter = s.mainDiameter; },
     DesignFault::kSubNotSmaller},
    {"axis offset 0", [](SolvedGeometry& s) { s.axisOffset = 0; },
     DesignFault::kAxisOffset},
    {"axis offset Ds/2", [](SolvedGeometry& s) { s.axisOffset = 1.5f; },
     DesignFault::kAxisOffset},
    {"axis offset below Ds/2", [](SolvedGeometry& s) { s.axisOffset = 1.499f; },
     DesignFault::kNone},
    {"depth 0", [](SolvedGeometry& s) { s.mainDepth = 0; },
     DesignFault::kMainDepth},
    {"depth negative", [](SolvedGeometry& s) { s.mainDepth = -2; },
     DesignFault::kMainDepth},
    {"last point inside the rim",
     [](SolvedGeometry& s) {
       // Changes only the last knot, so the case fails unless the loop runs to the end of the
       // table. Near a radius of Ds/2 = 1.5 floats lie about 1.2e-7 apart, so 1e-6 is not rounded
       // away.
       s.subProfile.x[kProfileKnots - 1] =
           s.subProfile.x[kRimProfilePoint - 1] - 1e-6f;
     },
     DesignFault::kProfileFolds},
    {"first point beyond the rim at the rim radius",
     [](SolvedGeometry& s) {
       // A radius equal to the rim's is no fold, because the comparison is strict.
       s.subProfile.x[kRimProfilePoint] = s.subProfile.x[kRimProfilePoint - 1];
     },
     DesignFault::kNone},
    // The first condition failed is the one named.
    {"NaN depth and eccentricity 1",
     [](SolvedGeometry& s) {
       // Both values fail a condition; finiteness is tested before the eccentricity, so kNotFinite
       // is expected.
       s.mainDepth = kNaN;
       s.eccentricity = 1;
     },
     DesignFault::kNotFinite},
};

TEST(CheckDesignTest, EachCondition) {
  SolvedGeometry typical;
  // Each changed case builds on this design, so the test stops here if it cannot be solved. With
  // Ds = 3 its offset limit Ds/2 is 1.5, hence the 1.5 and 1.499 in the table.
  ASSERT_TRUE(solveInputs(typical, {8, 20, 3, 0.6f}));
  for (const ChangedCase& c : kChangedCases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so that one change does not carry over into the next.
    SolvedGeometry state = typical;
    c.change(state);
    EXPECT_EQ(checkDesign(state, true), c.expected);
  }
  // The flag alone decides here: the same dimensions pass when it is true.
  EXPECT_EQ(checkDesign(typical, false), DesignFault::kNoAxisOffset);
}

}  // namespace
}  // namespace ringfocus
