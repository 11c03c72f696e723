// Ticra profile table files of the subreflector and the main reflector: a
// title line, a line of three integers and one (radius, height) pair per
// point, each line ended by CR LF.
#pragma once

#include "dialog/dialog.h"

namespace ringfocus {

// Each asks, once its output is chosen (designOutputs), the file name (the
// file is opened then) and " Enter diameter  start,stop,# ". The subreflector's
// heights are above the main-vertex plane (subProfile); the main
// reflector's are above the plane through the vertex of the generating
// parabola, which lies at radius axisOffset.
void ticraSubreflector(Dialog& dialog);
void ticraMainReflector(Dialog& dialog);

}  // namespace ringfocus
