// False-position (regula falsi) search for a zero of a function of one
// element of a parameter array.
#pragma once

#include "design/design_state.h"

namespace ringfocus {

// A function of the parameter array, such as RAYTRAC.
using ParamFunction = float(const RayTraceParams&);

// How a search ended; the result alone cannot tell.
enum class RootStatus {
  kConverged,     // the replaced end moved less than the accuracy, or f == 0
  kNoSignChange,  // same sign at both ends: the result is 1.5 * x2
  kNotConverged,  // 30 steps used up: the result is 0.66 * x1
};

// RTFLSP: zero of function between x1 and x2, solving for params.at(index)
// (1-based). Each trial value is stored there before the function is
// called, so on return it holds the last value tried, which after a failure
// is not the result. Converges when the end replaced in a step moved less
// than accuracy. `status`, when given, receives how the search ended.
float RTFLSP(ParamFunction* function, float x1, float x2,
             RayTraceParams& params, int index, float accuracy,
             RootStatus* status = nullptr);

}  // namespace ringfocus
