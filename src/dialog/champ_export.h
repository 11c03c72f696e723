// CHAMP spline object files of the subreflector and the main reflector: a
// "real_variable" z_focal_point, one "real_variable" per point holding its
// height, and a "spline_circ_sym_reflector" whose node table refers to them.
#pragma once

#include "dialog/dialog.h"

namespace ringfocus {

// Each asks, once its output is chosen (designOutputs), the file name (the
// file is opened then), the length unit code (asked again with " Unit code
// must be 1, 2, 3 or 4" until it is), and " Enter diameter  start,stop,# ".
// The opening lines are written before the range is asked. The unit
// only labels the file; no value is converted. Every point is written,
// named zsub<i> or zmain<i> with i in as many digits as it has. The
// subreflector's heights are above the main-vertex plane; the main
// reflector's above the plane through the generating parabola's vertex
// lowered by mainVertexToFeed.
void champSubreflector(Dialog& dialog);
void champMainReflector(Dialog& dialog);

}  // namespace ringfocus
