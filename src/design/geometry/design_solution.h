// Solving one sub-design: the feed half-angle from the f/D answer, the axis
// offset from the path-length condition, the reflector and ellipse
// dimensions and the subreflector profile.
#pragma once

#include "design/geometry/solved_geometry.h"

namespace ringfocus {

// Takes an answer to the f/D question: positive, the effective f/D;
// negative, the full angle in degrees that the subreflector subtends at the
// feed. Sets effectiveFD and rayParams position 5 (the feed half-angle);
// an answer of 0 (or NaN) sets effectiveFD to it and leaves position 5.
void applyFeedAnswer(SolvedGeometry& geometry, float answer);

// The computation of a sub-design, in the two halves that the dialog
// separates by the design header.
//
// solveAxisOffset reads focalLength, mainDiameter, subDiameter and rayParams
// position 5, scans for a bracket and solves the path-length condition for
// axisOffset. Where the float search runs out of steps, the root of the
// same residual in double precision over the same bracket (bisection),
// rounded to float. False when no axis offset was found (no sign change, or
// no root in double precision either); axisOffset then holds the root
// finder's stand-in value.
bool solveAxisOffset(SolvedGeometry& geometry);

// computeDimensions goes on from axisOffset and effectiveFD: feedHalfAngle,
// the reflector dimensions, the depths, the ellipse values, subProfile and
// subTopHeight.
void computeDimensions(SolvedGeometry& geometry);

// Both halves; what solveAxisOffset returned.
bool solveGeometry(SolvedGeometry& geometry);

// The four numbers a design is solved from.
struct DesignInputs {
  float focalLength;
  float mainDiameter;
  float subDiameter;
  float feedAnswer;  // the answer to the f/D question (applyFeedAnswer)
};

// Sets the inputs, applies the f/D answer and solves the geometry; what
// solveGeometry returned.
bool solveInputs(SolvedGeometry& geometry, const DesignInputs& inputs);

}  // namespace ringfocus
