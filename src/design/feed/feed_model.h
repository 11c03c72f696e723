// The feed as a cos^n(theta/2) amplitude pattern: its exponent from a
// beamwidth and level, and its spillover past the subreflector rim.
#pragma once

#include <cstdint>

namespace ringfocus {

// PATEXP: the exponent n that puts the pattern cos^n(k theta/4) |level| dB
// down at theta = bw (degrees); every caller passes k = 1, the cos^n(theta/2)
// feed |level| dB down at half the beamwidth. 0 (a uniform feed) when the
// cosine of the quarter beamwidth is negative.
float PATEXP(float bw, float level, std::int32_t k);

// Spillover loss in dB of the cos^n(theta/2) feed past a subreflector seen
// at half-angle thetaE (radians): the power outside the cone, in closed
// form.
float spilloverLoss(float n, float thetaE);

}  // namespace ringfocus
