// The main lobe and first sidelobe of a pattern that is symmetric about
// its axis, found by evaluating the pattern wherever the search needs it:
// a walk out from the axis on a fine grid brackets each feature, bisection
// refines the half-power point and golden sections the null and the lobe.
#pragma once

#include <functional>
#include <optional>

namespace ringfocus::view {

struct LobePoint {
  double at = 0;       // abscissa
  double levelDb = 0;  // relative to the axis
};

struct Lobes {
  double halfPower = 0;  // first abscissa 3 dB below the axis
  double beamwidth() const { return 2 * halfPower; }
  // The first local minimum beyond the half-power point, and the next
  // maximum; missing when the walk reaches its limit first.
  std::optional<LobePoint> firstNull, firstSidelobe;
};

// `levelDb(x)` for x >= 0, any reference; the walk steps `step` out to
// `limit`. Nullopt when the level never falls 3 dB below its value at 0
// within the limit, or a level that is NaN stops the walk first (an exact
// null, minus infinity, is a level).
std::optional<Lobes> findLobes(const std::function<double(double)>& levelDb,
                               double step, double limit);

}  // namespace ringfocus::view
