// False-position (regula falsi) search for a zero of a function of one
// element of a parameter array.
#pragma once

#include "design/geometry/ray_trace_params.h"

namespace ringfocus {

// A function of the parameter array, such as pathLengthDifference.
using ParamFunction = float(const RayTraceParams&);

// How a search ended.
enum class RootStatus {
  kConverged,     // the replaced end moved less than the accuracy, or f == 0
  kNoSignChange,  // same sign at both ends: the root given is 1.5 * x2
  kNotConverged,  // 30 steps used up: the root given is 0.66 * x1
};

// Where a search ended and how; the root alone cannot tell a failure.
struct RootSearch {
  float root = 0;
  RootStatus status = RootStatus::kConverged;
};

// Zero of function between x1 and x2 by false position, solving for
// params.at(index) (1-based). Each trial value is stored there before the
// function is called, so on return it holds the last value tried, which
// after a failure is not the root. Converges when the end replaced in a
// step moved less than accuracy.
RootSearch falsePositionRoot(ParamFunction* function, float x1, float x2,
                             RayTraceParams& params, int index, float accuracy);

}  // namespace ringfocus
