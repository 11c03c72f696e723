#include "design/radiation/radiation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace ringfocus {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
constexpr double kLight = 0.299792458;

TEST(RadiationScratch, Figures) {
  const double n = cosineHalfAngleExponent(30.0 * kDegree, 10.0);
  const auto design =
      *solveExactDesign({8.0, 20.0, 3.0, feedHalfAngleOfFD(0.6)});
  for (double ghz : {2.0, 10.0})
    for (Hub hub : {Hub::Conducting, Hub::Absorbing, Hub::Open}) {
      auto t0 = std::chrono::steady_clock::now();
      const WholeSphere s = analyseWholeSphere(design, cosineHalfAngleFeed(n),
                                               kLight / ghz, hub, 1.0, 8);
      auto t1 = std::chrono::steady_clock::now();
      const double p = radiatedPower(s, 8);
      auto t2 = std::chrono::steady_clock::now();
      std::printf(
          "%s main %zu sub %zu hub %zu P %.5f abs %.5f frac %.5f %.5f %.5f "
          "%.5f gain %.4f t %.2f %.2f\n",
          std::string(hubName(hub)).c_str(), s.mainCurrents.size(),
          s.subCurrents.size(), s.hubCurrents.size(), p, s.absorbedInHub,
          s.fractions.missedSubreflector, s.fractions.pastMainRim,
          s.fractions.intoHole, s.fractions.onAperture, s.mainBeamGainDb,
          std::chrono::duration<double>(t1 - t0).count(),
          std::chrono::duration<double>(t2 - t1).count());
      const double angles[] = {0,  1,  2,   5,   10,  20, 45,
                               60, 90, 120, 150, 170, 180};
      const SphereCut e = sphereCut(s, 0, angles, 8);
      const SphereCut h = sphereCut(s, 90, angles, 8);
      for (size_t i = 0; i < std::size(angles); ++i) {
        FieldParts parts = fieldPartsToward(s, angles[i] * kDegree);
        auto db = [&](const RingFarField& f) {
          return 10 * std::log10(gainOf(f, 0).total + 1e-300);
        };
        std::printf(
            "  %5.0f E %8.2f H %8.2f X %8.2f sp %d | feed %7.2f sub %7.2f main "
            "%7.2f hub %7.2f\n",
            angles[i], e.coDbi[i], h.coDbi[i], e.crossDbi[i],
            (int)e.spillover[i], db(parts.feed), db(parts.sub), db(parts.main),
            db(parts.hub));
      }
    }
}

}  // namespace
}  // namespace ringfocus
