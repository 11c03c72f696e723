// CHAMP spline object files of the subreflector and the main reflector: a
// "real_variable" z_focal_point, one "real_variable" per point holding its
// height, and a "spline_circ_sym_reflector" whose node table refers to them.
// Every point is written, named zsub<i> or zmain<i> with i in as many digits
// as it has. The unit only labels the file; no value is converted.
#pragma once

#include <string>

#include "design/geometry/solved_geometry.h"
#include "design/units.h"
#include "io/line_sink.h"
#include "report/point_range.h"

namespace ringfocus {

// A radius as the node table shows it (1PE13.6).
std::string champNodeField(float value);

// The file's opening lines, the z_focal_point variable. The dialog writes
// them as soon as the file is open, before the range is asked, so that a
// session ending at that question leaves them in the file.
void writeChampFocalPoint(LineSink& sink);

// The lines after the opening: each point's variable, then the object.
// Subreflector heights are above the main-vertex plane; main reflector
// heights above the plane through the generating parabola's vertex lowered
// by mainVertexToFeed.
void writeChampSubreflectorSpline(LineSink& sink, const PointRange& range,
                                  const SolvedGeometry& design,
                                  const LengthUnit& unit);
void writeChampMainReflectorSpline(LineSink& sink, const PointRange& range,
                                   const SolvedGeometry& design,
                                   const LengthUnit& unit);

// Whole files: the opening, then the spline.
void writeChampSubreflector(LineSink& sink, const PointRange& range,
                            const SolvedGeometry& design,
                            const LengthUnit& unit);
void writeChampMainReflector(LineSink& sink, const PointRange& range,
                             const SolvedGeometry& design,
                             const LengthUnit& unit);

}  // namespace ringfocus
