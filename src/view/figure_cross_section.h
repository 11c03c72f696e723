// The to-scale meridian cross-section of a design solved again: both
// halves of the main reflector and the subreflector, the feed, the focal
// ring points, the symmetry axis and a fan of the mapping's rays into the
// aperture plane, with the axis offset, the axis tilt and the main vertex
// to feed distance labelled.
#pragma once

#include "view/figure.h"
#include "view/report_names.h"
#include "view/solved_design.h"

namespace ringfocus::view {

// Drawn from the solved geometry; the labels quote the design's texts. The
// figure is named after `designNumber`.
Figure crossSectionFigure(int designNumber, const SolvedDesign& design);

// The same drawing about the subreflector, to scale: the feed, the focal
// ring points with the axis offset d dimensioned, and the ellipse's axis
// with the axis tilt.
Figure crossSectionDetail(int designNumber, const SolvedDesign& design);

}  // namespace ringfocus::view
