// The brightness the antenna sees: a clear sky of one absorbing layer over
// the cosmic background, or a sky tabulated by elevation, above the
// horizon; the ground below it.
#pragma once

#include <optional>
#include <vector>

namespace ringfocus {

inline constexpr double kCosmicBackgroundK = 2.7;
// The physical temperature of the absorbing atmosphere.
inline constexpr double kAtmosphereK = 275.0;
// A clear sky at the zenith, at about 1 to 10 GHz.
inline constexpr double kDefaultZenithSkyK = 5.0;
inline constexpr double kDefaultGroundK = 290.0;

// The zenith opacity of a layer at atmosphereK whose zenith brightness is
// zenithK: tau = -ln(1 - (zenithK - 2.7) / (atmosphereK - 2.7)); nothing
// unless 2.7 <= zenithK < atmosphereK.
std::optional<double> zenithOpacity(double zenithK,
                                    double atmosphereK = kAtmosphereK);

// One row of a tabulated sky.
struct SkyRow {
  double elevationDeg;
  double brightnessK;
};

class Sky {
 public:
  // The layer of zenith opacity `opacity` at atmosphereK:
  // T(el) = T_atm (1 - exp(-tau / sin el)) + 2.7 exp(-tau / sin el).
  static Sky layer(double opacity, double atmosphereK = kAtmosphereK);
  // Linear in elevation between rows that rise strictly from 0 to 90
  // degrees (as a sky file's reader gives them).
  static Sky tabulated(std::vector<SkyRow> rows);

  // The brightness in K at the elevation whose sine is sinElevation, in
  // (0, 1].
  double brightness(double sinElevation) const;

 private:
  Sky() = default;

  double opacity_ = 0;
  double atmosphereK_ = kAtmosphereK;
  std::vector<SkyRow> rows_;  // empty for a layer
};

}  // namespace ringfocus
