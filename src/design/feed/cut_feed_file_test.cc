/*
 * Checks the cut file reader against a field known in closed form and against malformed texts.
 * cutText writes cuts of the field given by coOf and crossOf, in either component kind; the first
 * test reads them back and compares the samples with the same two functions, and the second
 * expects each bad text to be refused at a stated line with a stated piece of message.
 */
#include "design/feed/cut_feed_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>

namespace ringfocus {
namespace {

constexpr double kPi = std::numbers::pi;

// A feed polarised along phi = 0: cos^n(theta/2) in amplitude with a phase
// that grows off the axis, and a cross-polar field in the diagonal plane.
std::complex<double> coOf(double thetaDeg) {
  const double t = thetaDeg * kPi / 180;
  // The phase is 0.3 radians even on the axis, so the imaginary part is not zero there and a
  // mix-up of the two parts would show.
  return std::polar(std::pow(std::cos(t / 2), 14),
                    0.3 + 2.0 * (1 - std::cos(t)));
}
// Zero, to rounding, at phi = 0 and 90 but 0.01 sin(theta) at 45, so of the planes taken only the
// diagonal has a cross-polar field to compare.
std::complex<double> crossOf(double thetaDeg, double phiDeg) {
  return std::sin(2 * phiDeg * kPi / 180) * 0.01 *
         std::sin(thetaDeg * kPi / 180);
}

std::string field(double value) {
  char buffer[40];
  // Seventeen significant digits bring a double back unchanged, and the leading space keeps
  // neighbouring numbers apart at any width.
  std::snprintf(buffer, sizeof buffer, " %24.16E", value);
  return buffer;
}

// One cut in the polar cut layout, in Ludwig's third definition (icomp 3)
// or as E_theta and E_phi (icomp 1).
std::string cutText(double phi, double start, double step, int count,
                    int icomp = 3) {
  std::string text = "feed, phi = " + std::to_string(phi) + "\n";
  text += field(start) + field(step) + " " + std::to_string(count) +
          field(phi) + " " + std::to_string(icomp) + " 1 2\n";
  const double c = std::cos(phi * kPi / 180), s = std::sin(phi * kPi / 180);
  for (int i = 0; i < count; ++i) {
    const double theta = start + i * step;
    // A negative theta of a polar cut is the direction (|theta|, phi + 180).
    std::complex<double> a = coOf(std::fabs(theta));
    // Phi is not turned by 180 for a negative theta, as sin(2 phi) has the same value there.
    std::complex<double> b = crossOf(std::fabs(theta), phi);
    if (icomp == 1) {  // E_theta, E_phi from co and cross
      // The inverse of the rotation in the reader's row(); a keeps its co-polar value until b has
      // been computed from it.
      const std::complex<double> eTheta = a * c + b * s;
      b = -a * s + b * c;
      a = eTheta;
    }
    text += field(a.real()) + field(a.imag()) + field(b.real()) +
            field(b.imag()) + "\n";
  }
  return text;
}

TEST(CutFileReaderTest, ReadsBackTheFieldItWasWrittenFrom) {
  struct Layout {
    const char* name;
    std::string text;
    bool diagonal;
  };
  // The last layout gives the H-plane first and puts a 1-degree cut at phi = 30 between 0.5-degree
  // ones, so it passes only if the shared grid binds just the cuts that are taken.
  const Layout layouts[] = {
      {"0 to 180, ICOMP 3", cutText(0, 0, 0.5, 361) + cutText(90, 0, 0.5, 361),
       false},
      {"-180 to 180 with 45, ICOMP 3",
       cutText(0, -180, 0.5, 721) + cutText(45, -180, 0.5, 721) +
           cutText(90, -180, 0.5, 721),
       true},
      {"ICOMP 1, another cut passed over, blank lines",
       cutText(90, 0, 0.5, 361, 1) + "\n" + cutText(30, 0, 1, 181, 1) +
           cutText(45, 0, 0.5, 361, 1) + "\n" + cutText(0, 0, 0.5, 361, 1),
       true},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    const auto read = readCutFile(layout.text);
    // The streamed std::get calls run only when the assertion fails, which is when read holds a
    // fault.
    ASSERT_TRUE(std::holds_alternative<FeedCuts>(read))
        << std::get<CutFileFault>(read).line << ": "
        << std::get<CutFileFault>(read).what;
    const FeedCuts& cuts = std::get<FeedCuts>(read);
    ASSERT_EQ(cuts.thetaDeg.size(), 361u);
    ASSERT_EQ(cuts.diagonal.has_value(), layout.diagonal);
    EXPECT_EQ(cuts.thetaDeg.front(), 0);
    EXPECT_EQ(cuts.thetaDeg.back(), 180);
    for (std::size_t i = 0; i < cuts.thetaDeg.size(); ++i) {
      const double theta = cuts.thetaDeg[i];
      ASSERT_NEAR(theta, 0.5 * static_cast<double>(i), 1e-12);
      ASSERT_LT(std::abs(cuts.e.co[i] - coOf(theta)), 1e-15);
      ASSERT_LT(std::abs(cuts.h.co[i] - coOf(theta)), 1e-15);
      ASSERT_LT(std::abs(cuts.e.cross[i]), 1e-15);
      ASSERT_LT(std::abs(cuts.h.cross[i]), 1e-15);
      if (layout.diagonal) {
        ASSERT_LT(std::abs(cuts.diagonal->cross[i] - crossOf(theta, 45)),
                  1e-15);
      }
    }
  }
}

struct CutFault {
  const char* name;
  std::string text;
  long line;
  const char* message;
};

TEST(CutFileReaderTest, RefusesEachMalformedFileNamingTheFix) {
  // Each of these is 183 lines: text, parameters and 181 rows. A second cut thus has its text at
  // 184, its parameters at 185 and its first row at 186, the lines expected below.
  const std::string e = cutText(0, 0, 1, 181);
  const std::string h = cutText(90, 0, 1, 181);
  const std::string header =
      "h\n 0 1 181 90 3 1 2\n";  // the H-plane's parameters, then its rows
  const CutFault faults[] = {
      {"no text line", e.substr(e.find('\n') + 1) + h, 2,
       "add one above its parameters"},
      {"ICOMP 2", "t\n 0 1 181 0 2 1 2\n", 2, "ICOMP must be 3"},
      {"conical cut", "t\n 0 1 181 0 3 2 2\n", 2, "ICUT must be 1"},
      {"four components", "t\n 0 1 181 0 3 1 4\n", 2, "NCOMP must be 2 or 3"},
      {"stops short", "t\n 0 1 91 0 3 1 2\n", 2,
       "runs from 0 to 90 degrees: a feed needs theta from 0"},
      {"starts at -90", "t\n -90 1 271 0 3 1 2\n", 2, "runs from -90 to 180"},
      {"step misses 0", "t\n -180 0.7 2 0 3 1 2\n", 2, "runs from -180 to"},
      {"fractional count", "t\n 0 1 180.5 0 3 1 2\n", 2, "whole number"},
      {"too many angles", "t\n 0 1e-6 180000001 0 3 1 2\n", 2,
       "whole number of angles from 2 to 100000"},
      {"short row", e + header + " 1 0 0\n", 186, "must hold 4 numbers"},
      {"nan", e + header + " 1 nan 0 0\n", 186, "must hold 4 numbers"},
      {"ends in the rows", e + header + " 1 0 0 0\n", 186,
       "after 1 of its 181 rows"},
      {"ends after the text", e + "t\n", 184, "before its parameters"},
      {"no H-plane", e, 183, "no cut at phi = 90 degrees"},
      {"no E-plane", h, 183, "no cut at phi = 0 degrees"},
      {"two E-planes", e + e + h, 185, "a second cut at phi = 0 degrees"},
      {"two grids", e + cutText(90, 0, 0.5, 361), 185, "one theta grid"},
  };
  for (const CutFault& c : faults) {
    SCOPED_TRACE(c.name);
    const auto read = readCutFile(c.text);
    const auto* fault = std::get_if<CutFileFault>(&read);
    ASSERT_NE(fault, nullptr) << "accepted";
    EXPECT_EQ(fault->line, c.line) << fault->what;
    EXPECT_NE(fault->what.find(c.message), std::string::npos) << fault->what;
  }
}

}  // namespace
}  // namespace ringfocus
