#include "view/pattern_marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "view/pattern_points.h"
#include "view/report_names.h"

namespace ringfocus::view {
namespace {

constexpr const char* kDesign =
    "\r\n Displaced axis double offset Gregorian\r\n\r\n"
    " Supplement to Brindleton by Orvast\r\n"
    " Main reflector focal length   8.0000\r\n"
    " Subreflector diameter:        3.0000\r\n"
    " Main diameter:               20.0000\r\n"
    " Feed subtended angle:          45.24\r\n"
    " Axis offset d:               0.27168\r\n"
    " Effective f/D:               0.60000\r\n"
    " Main Vertex to feed:          7.3836\r\n"
    " Feed to subreflect.:          2.3282\r\n"
    " Main reflector depth:         2.9104\r\n"
    " Vertex to subr. Top:          9.7118\r\n"
    " Axis tilt:                     25.51\r\n"
    " Ellipse 2*C:                  0.6307\r\n"
    " Eccentricity:                0.15353\r\n"
    "\r\n Aperture distribution calculations\r\n"
    " Feed Beamwidth:    60.00 Level (dB):    10.00\r\n"
    " Spillover Loss dB =   -0.018\r\n"
    " Amplitude Taper   =   -1.633\r\n"
    " Sin(Theta)*dia/wavel  Amplitude dB\r\n";

// A report fragment whose U-space table is the uniform circular aperture,
// 20 log10|2 J1(pi U)/(pi U)| from std::cyl_bessel_j, in the table's
// F16.4, F16.3 rows; its rows as the chart plots them.
std::vector<Point> uniformAperture(double start, double stop, double step) {
  std::string text = kDesign;
  const int n = static_cast<int>(std::floor((stop - start) / step + 0.5)) + 1;
  for (int i = 0; i < n; ++i) {
    const double u = start + i * step;
    const double x = M_PI * std::fabs(u);
    const double a = x == 0 ? 1 : 2 * std::cyl_bessel_j(1.0, x) / x;
    char row[64];
    std::snprintf(row, sizeof row, "%16.4f%16.3f\r\n", u,
                  20 * std::log10(std::fabs(a)) + 0.0);
    text += row;
  }
  auto read = readReport(text);
  const Report& report = std::get<Report>(read);
  return patternPoints(report.designs.at(0).feeds.at(0).patterns.at(0));
}

// Closed-form values: the half-power point of the uniform aperture lies at
// pi U = 1.6163 (U = 0.5145), the first sidelobe's top at pi U = 5.1356
// (U = 1.6347), 17.57 dB down.
TEST(PatternMarksTest, MarksTheUniformAperturesHalfPowerAndSidelobe) {
  struct Case {
    const char* name;
    double start, stop, step;
  };
  const Case cases[] = {{"both sides", -3, 3, 0.003},
                        {"from the maximum", 0, 4, 0.002}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PatternMarks m =
        findPatternMarks(uniformAperture(c.start, c.stop, c.step));
    ASSERT_TRUE(m.peak);
    EXPECT_EQ(m.peak->y, 0.0);
    ASSERT_TRUE(m.rightHalfPower);
    EXPECT_NEAR(*m.rightHalfPower, 0.5145, c.step);
    ASSERT_TRUE(m.rightSidelobe);
    EXPECT_NEAR(m.rightSidelobe->x, 1.6347, c.step);
    EXPECT_NEAR(m.rightSidelobe->y, -17.57, 0.01);
    ASSERT_TRUE(m.beamwidth);
    EXPECT_NEAR(*m.beamwidth, 2 * 0.5145, 2 * c.step);
    EXPECT_EQ(m.beamwidthFromOneSide, c.start == 0);
    if (c.start < 0) {
      ASSERT_TRUE(m.leftSidelobe);
      EXPECT_NEAR(m.leftSidelobe->x, -1.6347, c.step);
    } else {
      EXPECT_FALSE(m.leftSidelobe);
    }
  }
}

TEST(PatternMarksTest, LeavesOutWhatTheTableDoesNotReach) {
  // Inside the main lobe only: no crossing, no sidelobe, no beamwidth.
  const PatternMarks narrow = findPatternMarks(uniformAperture(0, 0.3, 0.01));
  EXPECT_TRUE(narrow.peak);
  EXPECT_FALSE(narrow.rightHalfPower);
  EXPECT_FALSE(narrow.beamwidth);
  // One side past the maximum, which is not at the start: no beamwidth.
  const PatternMarks oneSide = findPatternMarks(uniformAperture(-0.2, 1, 0.01));
  EXPECT_TRUE(oneSide.rightHalfPower);
  EXPECT_FALSE(oneSide.leftHalfPower);
  EXPECT_FALSE(oneSide.beamwidth);
  // A missing level stops the search.
  std::vector<Point> rows = uniformAperture(0, 2, 0.01);
  ASSERT_EQ(rows.size(), 201u);
  rows[30].y = NAN;
  EXPECT_FALSE(findPatternMarks(rows).rightHalfPower);
  EXPECT_FALSE(findPatternMarks({}).peak);
}

}  // namespace
}  // namespace ringfocus::view
