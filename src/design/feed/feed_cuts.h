// A feed's far field in its principal planes, as the horn, the Gaussian
// beam and a measured cut file give it: complex co- and cross-polar
// components (Ludwig's third definition, the E-plane along the reference
// polarisation) against the angle from the feed's axis.
#pragma once

#include <complex>
#include <optional>
#include <span>
#include <vector>

namespace ringfocus {

struct PlaneField {
  std::vector<std::complex<double>> co;
  std::vector<std::complex<double>> cross;
};

struct FeedCuts {
  std::vector<double> thetaDeg;        // rising, from 0
  PlaneField e;                        // phi = 0
  PlaneField h;                        // phi = 90 degrees
  std::optional<PlaneField> diagonal;  // phi = 45 degrees, where known
};

// The first angle at which the co-polar power falls to levelDb (negative)
// relative to the first angle's, linear in dB between samples; nothing when
// it never does.
std::optional<double> levelAngleDeg(std::span<const double> thetaDeg,
                                    std::span<const std::complex<double>> co,
                                    double levelDb);

}  // namespace ringfocus
