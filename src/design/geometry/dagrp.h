// Reflector and ellipse dimensions of a solved displaced-axis Gregorian.
#pragma once

namespace ringfocus {

// DAGRP: from main diameter D, focal length F, subreflector diameter Ds,
// feed half-angle theta and axis offset d (lengths in the user's unit,
// angles in radians) computes the main-vertex-plane-to-feed height, the axis
// tilt alpha, the feed-to-subreflector-vertex distance, the ellipse's 2a and
// 2b, and the angles psiO and psiI at the focal ring point of the main
// reflector's outer rim and inner edge. Rim and feed may lie on either side
// of the focal plane.
void DAGRP(const float& D, const float& F, const float& Ds, const float& theta,
           const float& d, float& mainVertexToFeed, float& alpha,
           float& feedToSubVertex, float& ellipse2a, float& ellipse2b,
           float& psiO, float& psiI);

}  // namespace ringfocus
