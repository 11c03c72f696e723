// The starting value of a running maximum that any computed value exceeds:
// the spread factor's and, after each feed evaluation, the U-space peak's.
#pragma once

namespace ringfocus {

inline constexpr float kFreshPeak = -5000.0f;

}  // namespace ringfocus
