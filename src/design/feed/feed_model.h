// The feed as a cos^n(theta/2) amplitude pattern: its exponent from a
// beamwidth and level, and its spillover past the subreflector rim.
#pragma once

namespace ringfocus {

// The exponent n that puts the cos^n(theta/2) feed |level| dB down at half
// the beamwidth bw (degrees). 0 (a uniform feed) when the cosine of the
// quarter beamwidth is negative.
float cosHalfAngleExponent(float bw, float level);

// Spillover loss in dB of the cos^n(theta/2) feed past a subreflector seen
// at half-angle thetaE (radians): the power outside the cone, in closed
// form.
float spilloverLoss(float n, float thetaE);

}  // namespace ringfocus
