// libFuzzer target: the bytes are a sky file (first byte 's') or a Ticra
// polar cut feed file (any other first byte), the rest its text. Each must
// be taken or refused with a line and a reason. A sky taken must give a
// brightness from 0 to 10000 K at every elevation and a finite antenna
// temperature; a cut file taken must give cuts from 0 to 180 degrees of
// one length each, whose phase centre and beamwidth are found or not
// without fault and whose power pattern's antenna temperature is finite
// whenever it has power. Anything else aborts, and so does a sanitizer
// report.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "design/feed/cut_feed_file.h"
#include "design/feed/phase_centre.h"
#include "design/noise/antenna_temperature.h"
#include "design/noise/sky_file.h"

namespace {

using namespace ringfocus;

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

PowerCuts isotropic() { return {{0, 90, 180}, {1, 1, 1}, {1, 1, 1}}; }

void checkSky(std::string_view text) {
  const auto read = readSkyFile(text);
  if (const auto* why = std::get_if<SkyFileFault>(&read)) {
    if (why->line < 0 || why->what.empty()) fault("a sky refusal unexplained");
    return;
  }
  const Sky& sky = std::get<Sky>(read);
  for (double s : {1e-300, 1e-3, 0.1, 0.5, 0.99, 1.0}) {
    const double t = sky.brightness(s);
    if (!(t >= 0 && t <= kMostSkyK)) fault("a sky brightness out of range");
  }
  const NoiseWorld world{sky, 290};
  const double ta =
      antennaTemperature(isotropic(), {}, 20, EPlane::vertical, world).kelvin;
  if (!(ta >= 0 && ta <= kMostSkyK)) fault("an antenna temperature wrong");
}

void checkCuts(std::string_view text) {
  const auto read = readCutFile(text);
  if (const auto* why = std::get_if<CutFileFault>(&read)) {
    if (why->line < 0 || why->what.empty()) fault("a cut refusal unexplained");
    return;
  }
  const FeedCuts& cuts = std::get<FeedCuts>(read);
  const std::size_t n = cuts.thetaDeg.size();
  if (n < 2 || cuts.thetaDeg.front() != 0 || cuts.thetaDeg.back() != 180)
    fault("cuts not from 0 to 180 degrees");
  for (std::size_t i = 1; i < n; ++i)
    if (!(cuts.thetaDeg[i] > cuts.thetaDeg[i - 1])) fault("angles not rising");
  for (const PlaneField* p : {&cuts.e, &cuts.h}) {
    if (p->co.size() != n || p->cross.size() != n) fault("a plane's length");
  }
  if (cuts.diagonal && cuts.diagonal->co.size() != n) fault("the 45 plane");
  static_cast<void>(phaseCentre(cuts, 0.025, 30));
  static_cast<void>(levelAngleDeg(cuts.thetaDeg, cuts.e.co, -12));
  PowerCuts power{cuts.thetaDeg, {}, {}};
  bool lit = false;
  for (std::size_t i = 0; i < n; ++i) {
    power.eGain.push_back(std::norm(cuts.e.co[i]) + std::norm(cuts.e.cross[i]));
    power.hGain.push_back(std::norm(cuts.h.co[i]) + std::norm(cuts.h.cross[i]));
    lit = lit || power.eGain.back() > 0 || power.hGain.back() > 0;
  }
  bool finite = true;
  for (std::size_t i = 0; i < n; ++i)
    finite = finite && std::isfinite(power.eGain[i]) &&
             std::isfinite(power.hGain[i]);
  const double ta =
      antennaTemperature(power, {}, 10, EPlane::horizontal, {}).kelvin;
  if (lit && finite && !(ta >= 0 && ta <= 1000))
    fault("a cut feed's antenna temperature wrong");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1,
                              size - 1);
  if (data[0] == 's') {
    checkSky(text);
  } else {
    checkCuts(text);
  }
  return 0;
}
