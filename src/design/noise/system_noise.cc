/*
 * Refers the antenna temperature to the LNA's input, forms G/T there, and mixes in an absorber's
 * emission.
 */
#include "design/noise/system_noise.h"

#include <cmath>

namespace ringfocus {

double systemTemperature(double antennaK, const ReceiveChain& chain) {
  const double through = std::pow(10.0, -chain.feedLossDb / 10);  // 1 / L
  return antennaK * through + (1 - through) * chain.physicalK + chain.lnaK;
}

double gOverTDb(double gainDb, double systemK, const ReceiveChain& chain) {
  // The loss comes off the gain because systemK is taken after it.
  return gainDb - chain.feedLossDb - 10 * std::log10(systemK);
}

double withAbsorber(double radiatedK, double absorbed, double physicalK) {
  return (1 - absorbed) * radiatedK + absorbed * physicalK;
}

}  // namespace ringfocus
