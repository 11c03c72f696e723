// What the receiver adds to the antenna temperature, and the figure of
// merit G/T.
#pragma once

namespace ringfocus {

inline constexpr double kDefaultLnaK = 50.0;
inline constexpr double kDefaultPhysicalK = 290.0;

// The chain from the feed's port to the LNA's input.
struct ReceiveChain {
  double feedLossDb = 0;                 // L in dB, not negative
  double physicalK = kDefaultPhysicalK;  // T_p of the lossy network
  double lnaK = kDefaultLnaK;            // the LNA's noise temperature
};

// T_sys = T_A / L + (1 - 1/L) T_p + T_LNA at the LNA's input, L linear.
double systemTemperature(double antennaK, const ReceiveChain& chain);

// G/T in dB/K: G - L_dB - 10 log10 T_sys, G the antenna's gain in dBi at
// its feed's port.
double gOverTDb(double gainDb, double systemK, const ReceiveChain& chain);

// The antenna temperature when a fraction `absorbed` of the feed's power
// falls on an absorber at physicalK (an absorbing hub) and the rest is
// radiated with the antenna temperature radiatedK: the absorber emits as it
// absorbs, so T_A = (1 - f) T_radiated + f T_p.
double withAbsorber(double radiatedK, double absorbed, double physicalK);

}  // namespace ringfocus
