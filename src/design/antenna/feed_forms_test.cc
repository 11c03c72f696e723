#include "design/antenna/feed_forms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <string>
#include <variant>

#include "design/antenna/antenna.h"
#include "design/aperture/accurate_illumination.h"
#include "design/feed/cut_feed_file.h"
#include "design/geometry/exact_design.h"
#include "design/perturbed/aperture_field.h"
#include "design/perturbed/reflector_system.h"

namespace ringfocus {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
const LengthUnit& metres() { return *lengthUnitNamed("m"); }

ExactDesign typicalDesign() {
  return *solveExactDesign({8.0, 20.0, 3.0, feedHalfAngleOfFD(0.6)});
}

// cos^n(theta/2), 10 dB down at 30 degrees.
double typicalExponent() {
  return -0.5 * std::log(10.0) / std::log(std::cos(15.0 * kDegree));
}

std::string field(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, " %24.16E", value);
  return buffer;
}

// A cut file of cos^n(theta/2) in both planes, flat phase, no cross-polar
// field, 0 to 180 degrees by `step`.
std::string cosHalfAngleCutFile(double n, double step) {
  const int count = static_cast<int>(std::lround(180.0 / step)) + 1;
  std::string text;
  for (double phi : {0.0, 90.0}) {
    text += "cos^n feed\n";
    text += field(0) + field(step) + " " + std::to_string(count) + field(phi) +
            " 3 1 2\n";
    for (int i = 0; i < count; ++i) {
      const double theta = i * step * kDegree;
      text += field(std::pow(std::cos(theta / 2), n)) + field(0) + field(0) +
              field(0) + "\n";
    }
  }
  return text;
}

// A measured cos^n(theta/2) feed gives the losses of the feed it was
// written from.
TEST(FeedFormsTest, CutFileOfACosHalfAngleFeedGivesItsLosses) {
  const ExactDesign g = typicalDesign();
  const double n = typicalExponent();
  const auto read = readCutFile(cosHalfAngleCutFile(n, 0.05));
  ASSERT_TRUE(std::holds_alternative<FeedCuts>(read));
  const FeedSpectrum spectrum =
      measuredSpectrum({10.0}, {std::get<FeedCuts>(read)}, metres());
  const auto placed = placeFeed(spectrum, 10.0, g.inputs.feedHalfAngle);
  ASSERT_TRUE(placed);
  EXPECT_NEAR(placed->phaseCentre, 0.0, 1e-12);
  const AccurateLosses measured =
      accurateFeedLosses(antennaOf(g, placed->field, 10.0, metres()));
  const AccurateLosses exact = accurateFeedLosses(
      antennaOf(g, FeedField::cosHalfAngle(n), 10.0, metres()));
  EXPECT_NEAR(measured.spilloverDb, exact.spilloverDb, 1e-4);
  EXPECT_NEAR(measured.taperDb, exact.taperDb, 1e-4);
  EXPECT_NEAR(measured.phaseDb, 0.0, 1e-9);
  // Its rim level is cos^n of half the rim angle.
  EXPECT_NEAR(placed->frequencies[0].rimLevelDb,
              20 * n * std::log10(std::cos(g.inputs.feedHalfAngle / 2)), 1e-3);
}

// A feed whose phase centre at one frequency lies delta in front of the
// one at the reference frequency: cos^n(theta/2) with the phase
// k delta cos(theta) at the upper frequency.
FeedSpectrum defocusedSpectrum(double n, double lowGHz, double highGHz,
                               double delta) {
  std::vector<FeedCuts> cuts;
  for (double ghz : {lowGHz, highGHz}) {
    const double k = 2 * kPi / wavelengthIn(ghz, metres());
    FeedCuts c;
    c.thetaDeg = feedSampleAnglesDeg();
    for (double deg : c.thetaDeg) {
      const double t = deg * kDegree;
      const std::complex<double> v =
          std::polar(std::pow(std::cos(t / 2), n),
                     ghz == highGHz ? k * delta * std::cos(t) : 0.0);
      for (PlaneField* p : {&c.e, &c.h}) {
        p->co.push_back(v);
        p->cross.push_back(0.0);
      }
    }
    cuts.push_back(std::move(c));
  }
  return measuredSpectrum({lowGHz, highGHz}, std::move(cuts), metres());
}

// The defocus a feed's phase carries costs, in the geometrical-optics
// budget, what the perturbed trace of the same field gives; and it is the
// phase part of what moving the feed by as much costs. A feed moved along
// the axis also sees the subreflector from another point, which changes
// its spillover and taper in proportion to the move (the far field's
// phase alone cannot carry that), so the moved feed's cost is compared as
// the mean of a move forward and back, where that part cancels.
TEST(FeedFormsTest, PhaseCentreOffsetCostsWhatMovingTheFeedCosts) {
  const ExactDesign g = typicalDesign();
  const double n = typicalExponent();
  const double ghz = 10.0;
  const double wavelength = wavelengthIn(ghz, metres());
  const Antenna centred =
      antennaOf(g, FeedField::cosHalfAngle(n), ghz, metres());
  const double centredGain =
      gainDb(farField(illuminateAperture(centred, {}, {}, 4), 0, 0));
  const AccurateLosses flat = accurateFeedLosses(centred);
  EXPECT_EQ(flat.phaseDb, 0.0);
  auto movedCost = [&](double delta) {
    Perturbation moved;
    moved.feedOffset = {0.0, 0.0, delta};
    return centredGain -
           gainDb(farField(illuminateAperture(centred, moved, {}, 4), 0, 0));
  };
  for (double delta : {0.25 * wavelength, -0.25 * wavelength}) {
    SCOPED_TRACE(delta / wavelength);
    const auto placed = placeFeed(defocusedSpectrum(n, 8.0, ghz, delta), 8.0,
                                  g.inputs.feedHalfAngle);
    ASSERT_TRUE(placed);
    EXPECT_NEAR(placed->frequencies[0].defocus, 0.0, 1e-12);
    EXPECT_NEAR(placed->frequencies[1].defocus, delta, wavelength / 100);

    const Antenna phased = antennaOf(g, placed->field, ghz, metres());
    const double phasedCost =
        centredGain -
        gainDb(farField(illuminateAperture(phased, {}, {}, 4), 0, 0));
    const AccurateLosses defocused = accurateFeedLosses(phased);
    const double budgetCost =
        (flat.spilloverDb + flat.taperDb) -
        (defocused.spilloverDb + defocused.taperDb + defocused.phaseDb);
    EXPECT_GT(phasedCost, 0.04);
    EXPECT_NEAR(budgetCost, phasedCost, 0.005);
    EXPECT_NEAR(0.5 * (movedCost(delta) + movedCost(-delta)), phasedCost, 0.01);
  }
}

}  // namespace
}  // namespace ringfocus
