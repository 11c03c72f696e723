#include "design/input_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace ringfocus {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::string text(const char* refusal) { return refusal ? refusal : "(none)"; }

// Each rule at the edges of what it accepts, with the words users see.
TEST(InputRulesTest, EachRuleAtItsEdges) {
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
      {refuseFrequency, 1e-3f, nullptr},
      {refuseFrequency, -1, " Frequency must be positive"},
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
    SCOPED_TRACE(c.value);
    EXPECT_EQ(text(c.rule(c.value)), text(c.refusal));
  }
}

TEST(InputRulesTest, SurfaceRmsBelowAQuarterWavelength) {
  // 10 GHz in metres: a wavelength of 0.02998 m.
  EXPECT_EQ(surfaceRmsFault(0.0074f, 0.02998f), nullptr);
  EXPECT_NE(surfaceRmsFault(0.0075f, 0.02998f), nullptr);
  EXPECT_NE(surfaceRmsFault(kNaN, 0.02998f), nullptr);
}

TEST(InputRulesTest, UnitNamesAreTheDialogsCodes) {
  EXPECT_EQ(unitCodeNamed("in"), 1);
  EXPECT_EQ(unitCodeNamed("ft"), 2);
  EXPECT_EQ(unitCodeNamed("mm"), 3);
  EXPECT_EQ(unitCodeNamed("m"), 4);
  for (const char* other : {"", "M", "m ", "cm", "inch"})
    EXPECT_EQ(unitCodeNamed(other), 0) << other;
  EXPECT_EQ(std::string("units ") + unitFault(),
            "units must be in, ft, mm or m");
}

// The same bounds for every CAD format, taken from a D written in decimal
// that the design holds in single precision.
TEST(InputRulesTest, CadThicknessAndToleranceBounds) {
  const double D = static_cast<float>(3.7);  // 3.7000000477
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
  EXPECT_EQ(cadThicknessFault(1e-6, 0.001), nullptr);
}

}  // namespace
}  // namespace ringfocus
