// Ticra profile tables of the subreflector and the main reflector: a title
// line with the start and stop diameters, a line of three integers (point
// count, 1, and 1 for the subreflector or 0 for the main reflector) and one
// (radius, height) pair per point.
#pragma once

#include <string>

#include "design/geometry/solved_geometry.h"
#include "io/line_sink.h"
#include "report/point_range.h"

namespace ringfocus {

// A diameter as the title line shows it (F8.3).
std::string ticraDiameterField(float diameter);

// Heights above the main-vertex plane, from subProfile.
void writeTicraSubreflector(LineSink& sink, const PointRange& range,
                            const SolvedGeometry& design);

// Heights above the plane through the vertex of the generating parabola,
// which lies at radius axisOffset.
void writeTicraMainReflector(LineSink& sink, const PointRange& range,
                             const SolvedGeometry& design);

}  // namespace ringfocus
