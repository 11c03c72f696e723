// The to-scale meridian cross-section of a design solved again: both
// halves of the main reflector and the subreflector, the feed, the focal
// ring points, the symmetry axis and a fan of the mapping's rays into the
// aperture plane, with the axis offset, the axis tilt and the main vertex
// to feed distance labelled.
#pragma once

#include <string>

#include "design/design_state.h"
#include "view/figure.h"
#include "view/report_names.h"

namespace ringfocus::view {

// `state` is the design solved again (drawable); labels quote the report.
Figure crossSectionFigure(int designNumber, const Design& design,
                          const DesignState& state, const std::string& unit);

// The same drawing about the subreflector, to scale: the feed, the focal
// ring points with the axis offset d dimensioned, and the ellipse's axis
// with the axis tilt.
Figure crossSectionDetail(int designNumber, const Design& design,
                          const DesignState& state, const std::string& unit);

}  // namespace ringfocus::view
