/*
 * Tests the sky model and the reader of sky files. The model is compared with limits and values
 * that can be worked by hand, for the layer and for the table. The reader is given malformed
 * texts, each with the line and message expected, then one text that uses the accepted conventions
 * together, and one with too many rows.
 */
#include "design/noise/sky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "design/noise/sky_file.h"

namespace ringfocus {
namespace {

TEST(SkyTest, TheLayerGivesItsZenithBrightnessAtTheZenith) {
  // By the opacity's definition the zenith shows T_z again, the horizon the
  // layer's own temperature, and a background-only sky is transparent.
  for (double zenithK : {2.7, 5.0, 20.0, 100.0}) {
    SCOPED_TRACE(zenithK);
    const auto tau = zenithOpacity(zenithK);
    ASSERT_TRUE(tau.has_value());
    const Sky sky = Sky::layer(*tau);
    EXPECT_NEAR(sky.brightness(1.0), zenithK, 1e-12);
    // A sine of 1e-6 lengthens the path a million times. At 5 K the opacity is about 0.0085, so
    // the exponent is about -8500 and nothing of the background remains; at 2.7 K the opacity is 0
    // and no path adds anything.
    EXPECT_NEAR(sky.brightness(1e-6), zenithK == 2.7 ? 2.7 : 275.0, 1e-9);
  }
  // 5 K: tau = -ln(1 - 2.3 / 272.3), and at 30 degrees the path is twice.
  const double tau = -std::log(1 - 2.3 / 272.3);
  const double through = std::exp(-2 * tau);
  EXPECT_NEAR(Sky::layer(*zenithOpacity(5.0)).brightness(0.5),
              275 * (1 - through) + 2.7 * through, 1e-12);
  // The layer's own 275 K would need an infinite opacity, and NaN fails both comparisons in
  // zenithOpacity().
  for (double refused : {2.0, 275.0, 300.0, std::nan("")})
    EXPECT_FALSE(zenithOpacity(refused).has_value()) << refused;
}

TEST(SkyTest, ATableIsLinearInElevation) {
  const Sky sky = Sky::tabulated({{0, 100}, {10, 40}, {90, 4}});
  const auto at = [&](double deg) {
    return sky.brightness(std::sin(deg * std::numbers::pi / 180));
  };
  EXPECT_NEAR(at(5), 70, 1e-9);
  EXPECT_NEAR(at(10), 40, 1e-9);
  // Halfway from 10 to 90 degrees: 40 + 0.5 * (4 - 40) = 22.
  EXPECT_NEAR(at(50), 22, 1e-9);
  EXPECT_NEAR(at(90), 4, 1e-9);
  // Stands in for the horizon, since a sine of 0 is outside what brightness() takes.
  EXPECT_NEAR(sky.brightness(1e-300), 100, 1e-9);
}

struct SkyFileCase {
  const char* name;
  const char* text;
  long line;
  const char* message;
};

const SkyFileCase kSkyFileCases[] = {
    {"one field", "0\n", 1, "an elevation (deg) and a brightness (K)"},
    {"three fields", "0 10 3\n", 1, "an elevation (deg) and a brightness"},
    {"not a number", "0 100\n90 x\n", 2, "an elevation (deg)"},
    {"first not 0", "5 40\n90 4\n", 1, "add a row at 0 degrees"},
    {"not rising", "0 100\n30 10\n30 9\n90 4\n", 3, "rise strictly"},
    {"beyond the zenith", "0 100\n95 4\n", 2, "beyond 90 degrees"},
    {"negative", "0 100\n90 -1\n", 2, "from 0 to 10000 K"},
    {"hot", "0 1e5\n90 4\n", 1, "from 0 to 10000 K"},
    {"one row", "# header\n0 100\n", 2, "too short"},
    {"stops short", "0 100\n45 8\n", 2, "add a row at 90 degrees"},
};

TEST(SkyFileTest, RefusesEachMalformedSky) {
  for (const SkyFileCase& c : kSkyFileCases) {
    SCOPED_TRACE(c.name);
    const auto read = readSkyFile(c.text);
    const auto* fault = std::get_if<SkyFileFault>(&read);
    ASSERT_NE(fault, nullptr) << "accepted";
    EXPECT_EQ(fault->line, c.line) << fault->what;
    EXPECT_NE(fault->what.find(c.message), std::string::npos) << fault->what;
  }
}

TEST(SkyFileTest, ReadsThePatternFilesConventions) {
  // A byte-order mark, CR LF, comments, commas and semicolons, no last LF.
  const auto read = readSkyFile(
      "\xEF\xBB\xBF# el, K\r\n0, 100 # horizon\r\n\r\n10;40\r\n90\t4");
  ASSERT_TRUE(std::holds_alternative<Sky>(read));
  const Sky& sky = std::get<Sky>(read);
  EXPECT_NEAR(sky.brightness(std::sin(5 * std::numbers::pi / 180)), 70, 1e-9);
  EXPECT_NEAR(sky.brightness(1.0), 4, 1e-12);
}

TEST(SkyFileTest, RefusesMoreRowsThanAPatternMayHave) {
  std::string text = "0 10\n";
  // The last elevation is 100000 * 0.0009 = 90, so the rows rise and stay within range and their
  // number is the only fault. With the row at 0 there are 100001, and the last one is refused.
  for (int i = 1; i <= 100000; ++i)
    text += std::to_string(i * 0.0009) + " 10\n";
  const auto read = readSkyFile(text);
  const auto* fault = std::get_if<SkyFileFault>(&read);
  ASSERT_NE(fault, nullptr);
  EXPECT_EQ(fault->line, 100001);
  EXPECT_NE(fault->what.find("100000 rows"), std::string::npos);
}

}  // namespace
}  // namespace ringfocus
