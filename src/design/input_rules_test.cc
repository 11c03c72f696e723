/*
 * Pins the rules for design inputs at the edges of what they accept, together with much of the
 * exact wording a refusal shows the user. The rules are pure calls that share no state, so the
 * tests can run in any order. A rule reports acceptance as nullptr or an empty optional, and the
 * larger tables walk rows of input and expected outcome through one loop. Changing a limit or a
 * sentence in the rules therefore means changing the matching rows here.
 */
#include "design/input_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace ringfocus {
namespace {

// Held as float because the first table's rules take float; where a rule takes double they widen
// and stay infinite or NaN.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Turns a refusal into a string so that EXPECT_EQ compares the words and not two pointers, and so
// that an accepted value, nullptr, can be compared and printed too.
std::string text(const char* refusal) { return refusal ? refusal : "(none)"; }

// Each rule at the edges of what it accepts, with the words users see.
TEST(InputRulesTest, EachRuleAtItsEdges) {
  // The rows also fix which sentence wins: a frequency of zero, below zero or NaN is "not
  // positive", while infinity passes that check and fails the range. The limit is written 0.1f
  // because the constant is that same float.
  const struct {
    const char* (*rule)(float);
    float value;
    const char* refusal;  // nullptr: accepted
  } cases[] = {
      {refuseMainDiameter, 1e-30f, nullptr},
      {refuseMainDiameter, 0, " Diameter must be positive"},
      {refuseMainDiameter, kInf, " Diameter must be positive"},
      {refuseMainDiameter, kNaN, " Diameter must be positive"},
      {refuseFeedAnswer, -90, nullptr},
      {refuseFeedAnswer, 0, " Effective f/D must not be zero"},
      {refuseFeedAnswer, -kInf, " Effective f/D must be finite"},
      {refuseFrequency, 0.1f, nullptr},
      {refuseFrequency, 3000, nullptr},
      {refuseFrequency, -1, " Frequency must be positive"},
      {refuseFrequency, 0, " Frequency must be positive"},
      {refuseFrequency, kNaN, " Frequency must be positive"},
      {refuseFrequency, 0.099f, " Frequency must be between 0.1 and 3000 GHz"},
      {refuseFrequency, 3000.001f,
       " Frequency must be between 0.1 and 3000 GHz"},
      {refuseFrequency, 4e9f, " Frequency must be between 0.1 and 3000 GHz"},
      {refuseFrequency, kInf, " Frequency must be between 0.1 and 3000 GHz"},
      {refuseBeamwidth, 359.99f, nullptr},
      {refuseBeamwidth, 360, " Beamwidth must be between 0 and 360"},
      {refuseBeamwidth, 0, " Beamwidth must be between 0 and 360"},
      {refuseBeamwidth, kNaN, " Beamwidth must be between 0 and 360"},
      {beamwidthFault, 60, nullptr},
      {beamwidthFault, 400, "must be between 0 and 360"},
      {frequencyFault, 0.1f, nullptr},
      {frequencyFault, 3000, nullptr},
      {frequencyFault, 0.09f, "must be between 0.1 and 3000 GHz"},
      {frequencyFault, 12e9f, "must be between 0.1 and 3000 GHz"},
      {frequencyFault, kNaN, "must be between 0.1 and 3000 GHz"},
  };
  for (const auto& c : cases) {
    // Names the row's value in a failure message, since the assertion below sits on the same line
    // for the whole table.
    SCOPED_TRACE(c.value);
    EXPECT_EQ(text(c.rule(c.value)), text(c.refusal));
  }
}

TEST(InputRulesTest, SurfaceRmsBelowAQuarterWavelength) {
  // 10 GHz in metres: a wavelength of 0.02998 m.
  EXPECT_EQ(surfaceRmsFault(0.0074f, 0.02998f), nullptr);
  // A quarter of 0.02998 is 0.007495, so 0.0074 above falls just inside the limit and 0.0075 just
  // outside.
  EXPECT_NE(surfaceRmsFault(0.0075f, 0.02998f), nullptr);
  EXPECT_NE(surfaceRmsFault(kNaN, 0.02998f), nullptr);
}

// Struts on a 20 m dish whose subreflector's rim is at 1.5 m: the widths
// and feet a strut cannot have, and the limits of those it can.
TEST(InputRulesTest, StrutsStandInsideTheGeometry) {
  // With the foot at 10 and the rim at 1.5 a strut is 8.5 long, so a width of 8.4999 passes and
  // 8.5 does not. Widths of 20 and more break both width limits, and the rows expect the main
  // diameter to be the one named.
  const struct {
    double count, width, foot;
    const char* key;  // nullptr: accepted
    const char* predicate;
  } cases[] = {
      {0, 0, 0, nullptr, ""},
      {0, 30, 0.5, nullptr, ""},  // no struts: nothing to place
      {64, 0.1, 10, nullptr, ""},
      {4, 8.4999, 10, nullptr, ""},
      {1, 1e-6, 1.5001, nullptr, ""},
      {65, 0.1, 6, "count", "must be a whole number 0 to 64"},
      {-1, 0.1, 6, "count", "must be a whole number 0 to 64"},
      {2.5, 0.1, 6, "count", "must be a whole number 0 to 64"},
      {kNaN, 0.1, 6, "count", "must be a whole number 0 to 64"},
      {0, -0.1, 6, "width", "must not be negative"},
      {0, 0.1, -6, "foot_radius", "must not be negative"},
      {4, 0, 6, "width", "must be positive"},
      {4, kNaN, 6, "width", "must be positive"},
      {4, 0.1, kInf, "foot_radius", "must be positive"},
      {4, 0.1, 0.5, "foot_radius",
       "must lie outside the subreflector's rim (radius 1.5)"},
      {4, 0.1, 1.5, "foot_radius",
       "must lie outside the subreflector's rim (radius 1.5)"},
      {4, 0.1, 10.01, "foot_radius",
       "must lie within the main reflector's rim (radius 10)"},
      {4, 20, 10, "width", "must be less than the main diameter (20)"},
      {4, 30, 10, "width", "must be less than the main diameter (20)"},
      {4, 100, 10, "width", "must be less than the main diameter (20)"},
      {4, 8.5, 10, "width",
       "must be less than the strut's length from the subreflector's rim to "
       "its foot (8.5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.width) + " " +
                 std::to_string(c.foot));
    const std::optional<StrutFault> fault =
        strutsFault(c.count, c.width, c.foot, 20, 1.5);
    if (c.key == nullptr) {
      // The message reads the optional only when the check fails, which is when it holds a fault.
      EXPECT_FALSE(fault) << fault->predicate;
      continue;
    }
    // ASSERT, not EXPECT: it leaves the test here if no fault came back, before the lines below
    // dereference an empty optional.
    ASSERT_TRUE(fault);
    EXPECT_STREQ(fault->key, c.key);
    EXPECT_EQ(fault->predicate, c.predicate);
  }
}

TEST(InputRulesTest, OffsetsTiltsAndReachAtTheirEdges) {
  // The limit itself is accepted: 0.1 times 20 is 2.0.
  EXPECT_EQ(offsetFault(2.0, 20), nullptr);
  EXPECT_EQ(text(offsetFault(2.001, 20)),
            "Offsets must be at most 0.1 times the main diameter");
  // NaN must get the same sentence as a plain excess, here 3 against the limit of 2.
  EXPECT_EQ(text(offsetFault(kNaN, 20)), text(offsetFault(3, 20)));
  EXPECT_EQ(tiltFault(-10), nullptr);
  EXPECT_EQ(text(tiltFault(10.001)), "Tilts must be within 10 degrees");
  EXPECT_EQ(text(tiltFault(kNaN)), "Tilts must be within 10 degrees");
  // 20 m is 3000 wavelengths of 1/150 m, 3 m 450.
  EXPECT_EQ(physicalOpticsReachFault(20.0 / 3000, 20, 3, 8), nullptr);
  // Only the main reflector is too large here: 3001 wavelengths, against about 150 for the
  // subreflector and 1200 for the focal length.
  EXPECT_EQ(text(physicalOpticsReachFault(20.0 / 3001, 20, 1, 8)),
            "physical optics takes at most 3000 wavelengths across the main "
            "reflector, 450 across the subreflector and 3000 along the focal "
            "length");
  // Now only the subreflector is beyond reach, at 451 wavelengths; the other two lengths are about
  // 150.
  EXPECT_NE(physicalOpticsReachFault(3.0 / 451, 1, 3, 1), nullptr);
  EXPECT_NE(physicalOpticsReachFault(0, 1, 1, 1), nullptr);
  EXPECT_EQ(text(tooManyPatternRows()), "more than 100000 rows");
  EXPECT_EQ(text(atMostFarFieldAngles()), "at most 1000000 angles");
}

// The noise budget's inputs at their edges; NaN is refused by each.
TEST(InputRulesTest, NoiseInputsAtTheirEdges) {
  for (double k : {0.0, 10000.0}) EXPECT_EQ(noiseTemperatureFault(k), nullptr);
  // The casts to double are needed because a braced list in a range-for must hold a single type,
  // and kNaN and kInf are floats.
  for (double k : {-0.001, 10000.001, double(kNaN), double(kInf)})
    EXPECT_EQ(text(noiseTemperatureFault(k)), "must be from 0 to 10000 K");
  EXPECT_FALSE(zenithSkyFault(2.7, 2.7, 275));
  EXPECT_FALSE(zenithSkyFault(274.99, 2.7, 275));
  // The range is half open: 2.7, the background, was accepted above, while 275, the atmosphere's
  // own temperature, is refused.
  for (double k : {2.69, 275.0, double(kNaN)})
    EXPECT_EQ(zenithSkyFault(k, 2.7, 275).value_or("(none)"),
              "must be at least 2.7 K and below 275 K");
  EXPECT_EQ(feedLossFault(0), nullptr);
  EXPECT_EQ(feedLossFault(30), nullptr);
  for (double db : {-0.01, 30.01, double(kNaN)})
    EXPECT_EQ(text(feedLossFault(db)), "must be from 0 to 30 dB");
  EXPECT_EQ(elevationFault(0), nullptr);
  EXPECT_EQ(elevationFault(90), nullptr);
  for (double e : {-0.01, 90.01, double(kNaN)})
    EXPECT_EQ(text(elevationFault(e)), "must lie within 0 .. 90 degrees");
  EXPECT_EQ(text(elevationCountFault()), "must list 1 to 181 elevations");
}

TEST(InputRulesTest, UnitNamesAreTheDialogsCodes) {
  EXPECT_EQ(unitCodeNamed("in"), 1);
  EXPECT_EQ(unitCodeNamed("ft"), 2);
  EXPECT_EQ(unitCodeNamed("mm"), 3);
  EXPECT_EQ(unitCodeNamed("m"), 4);
  // Names match exactly: another case, a trailing blank or a longer spelling gives 0.
  for (const char* other : {"", "M", "m ", "cm", "inch"})
    EXPECT_EQ(unitCodeNamed(other), 0) << other;
  EXPECT_EQ(std::string("units ") + unitFault(),
            "units must be in, ft, mm or m");
}

// The same bounds for every CAD format, taken from a D written in decimal
// that the design holds in single precision.
TEST(InputRulesTest, CadThicknessAndToleranceBounds) {
  // The float lies above 3.7 by about 1.3 parts in 10^8, so 3.7 / 10000 falls just short of D /
  // 10000 and yet must be accepted. The bounds therefore need a little relative slack, but less
  // than the 1 part in 10^4 by which 3.7 / 10001 misses.
  const double D = static_cast<float>(3.7);  // 3.7000000477
  // The two flags are the expected acceptance by each rule; the ranges overlap only from D/10,000
  // to D/100.
  struct {
    double value;
    bool thickness, tolerance;
  } const cases[] = {
      {3.7 / 10000, true, true}, {3.7 / 10001, false, true},
      {3.7, true, false},        {3.7 * 1.0001, false, false},
      {3.7 / 1e6, false, true},  {3.7 / 1.01e6, false, false},
      {3.7 / 100, true, true},   {3.7 / 99, true, false},
      {kNaN, false, false},      {-1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(cadThicknessFault(c.value, D) == nullptr, c.thickness);
    EXPECT_EQ(cadToleranceFault(c.value, D) == nullptr, c.tolerance);
  }
  // Below the solid modeller's precision whatever D is.
  EXPECT_NE(cadThicknessFault(1e-7, 0.001), nullptr);
  // D / 10,000 would be 1e-7 here, so it is the absolute floor that decides, and the floor itself
  // is accepted.
  EXPECT_EQ(cadThicknessFault(1e-6, 0.001), nullptr);
}

}  // namespace
}  // namespace ringfocus
