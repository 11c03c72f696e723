#include "design/perturbed/tolerance_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace ringfocus {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;

// A 2.4 m antenna at 12 GHz (96 wavelengths across): F 0.9, Ds 0.3, f/D
// 0.9, lit by cos^n(theta/2) 12 dB down at 30 degrees.
Antenna smallAntenna() {
  const double n = -0.6 * std::log(10.0) / std::log(std::cos(15.0 * kDegree));
  return antennaOf(*solveExactDesign({0.9, 2.4, 0.3, feedHalfAngleOfFD(0.9)}),
                   FeedField::cosHalfAngle(n), 12.0, *lengthUnitNamed("m"));
}

// The antenna built with a displacement of `size` (metres, or degrees for a
// tilt), traced afresh: its loss at the peak against the perfect antenna's
// boresight gain.
double tracedLossDb(const Antenna& a, ToleranceKind kind, double size) {
  Perturbation p;
  switch (kind) {
    case ToleranceKind::kFeedLateral:
      p.feedOffset = {size, 0, 0};
      break;
    case ToleranceKind::kFeedAxial:
      p.feedOffset = {0, 0, size};
      break;
    case ToleranceKind::kFeedTilt:
      p.feedTiltY = size * kDegree;
      break;
    case ToleranceKind::kSubreflectorLateral:
      p.subreflectorOffset = {size, 0, 0};
      break;
    case ToleranceKind::kSubreflectorAxial:
      p.subreflectorOffset = {0, 0, size};
      break;
    case ToleranceKind::kSubreflectorTilt:
      p.subreflectorTiltY = size * kDegree;
      break;
  }
  const ApertureField clear = illuminateAperture(a, {}, {}, 4);
  const ApertureField built = illuminateAperture(a, p, {}, 4);
  return beamPeak(built, 4).gainDb - gainDb(farField(clear, 0, 0));
}

// Every row's 0.1-dB size, built and traced again, loses 0.100 +- 0.002 dB
// and lies between the steps that bracket it; a row whose smallest step
// already loses more says "below" that step, one whose largest loses less
// "beyond" it. The default table of this antenna has a subreflector tilt
// below its smallest step; a table of small steps has sizes beyond them.
TEST(ToleranceTableSlowTest, EachSizeLosesTheTenthOfADecibel) {
  const Antenna a = smallAntenna();
  ToleranceRequest small;
  small.steps = {0.02, 0.05};
  small.kinds = {ToleranceKind::kFeedLateral, ToleranceKind::kFeedTilt};
  int found = 0;
  int below = 0;
  int beyond = 0;
  for (const ToleranceRequest& request : {ToleranceRequest{}, small}) {
    const ToleranceTable t = toleranceTable(a, {}, request, 4);
    ASSERT_EQ(t.lines.size(), request.kinds.size());
    EXPECT_EQ(t.steps, request.steps);
    for (const ToleranceLine& line : t.lines) {
      SCOPED_TRACE(toleranceKindName(line.kind));
      ASSERT_EQ(line.entries.size(), request.steps.size());
      const ToleranceSize& size = line.tolerance;
      // A tilt's step is the angle that moves the rim, Ds/2 out, that far.
      const double unit =
          isTilt(line.kind) ? a.wavelength / 0.15 / kDegree : a.wavelength;
      EXPECT_NEAR(size.size, size.wavelengths * unit, 1e-12 * unit);
      switch (size.bound) {
        case ToleranceBound::kFound: {
          ++found;
          EXPECT_NEAR(tracedLossDb(a, line.kind, size.size), -0.100, 0.002);
          std::size_t i = 0;
          while (line.entries[i].wavelengths < size.wavelengths) ++i;
          ASSERT_GT(i, 0u);
          EXPECT_GT(line.entries[i - 1].lossDb, -0.1);
          EXPECT_LE(line.entries[i].lossDb, -0.1);
          break;
        }
        case ToleranceBound::kBelow:
          ++below;
          EXPECT_EQ(size.wavelengths, request.steps.front());
          EXPECT_LT(tracedLossDb(a, line.kind, size.size), -0.1);
          break;
        case ToleranceBound::kBeyond:
          ++beyond;
          EXPECT_EQ(size.wavelengths, request.steps.back());
          EXPECT_GT(tracedLossDb(a, line.kind, size.size), -0.1);
          break;
      }
    }
  }
  EXPECT_EQ(found, 5);
  EXPECT_EQ(below, 1);
  EXPECT_EQ(beyond, 2);
}

}  // namespace
}  // namespace ringfocus
