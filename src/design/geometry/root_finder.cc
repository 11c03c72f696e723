#include "design/geometry/root_finder.h"

#include <cassert>
#include <cmath>
#include <utility>

namespace ringfocus {
namespace {

constexpr int kMaxSteps = 30;
constexpr float kNoSignChangeFactor = 1.5f;
constexpr float kExhaustedFactor = 0.66f;

}  // namespace

RootSearch falsePositionRoot(ParamFunction* function, float x1, float x2,
                             RayTraceParams& params, int index,
                             float accuracy) {
  assert(index >= 1 && index <= static_cast<int>(params.values.size()));

  params.at(index) = x1;
  float fl = function(params);
  params.at(index) = x2;
  float fh = function(params);
  // A product of exactly zero (a zero at an end) still goes on.
  if (fl * fh > 0) {
    return {kNoSignChangeFactor * x2, RootStatus::kNoSignChange};
  }
  // xl is the end where the function is negative.
  float xl = x1;
  float xh = x2;
  if (!(fl < 0)) {
    std::swap(xl, xh);
    std::swap(fl, fh);
  }
  float dx = xh - xl;
  for (int step = 0; step < kMaxSteps; ++step) {
    const float rtf = xl + (dx * fl) / (fl - fh);
    params.at(index) = rtf;
    const float f = function(params);
    float del;
    if (f < 0) {
      del = xl - rtf;
      xl = rtf;
      fl = f;
    } else {
      del = xh - rtf;
      xh = rtf;
      fh = f;
    }
    dx = xh - xl;
    // Converged when the end just replaced has stopped moving; in false
    // position the other end often stays put, so the width would not shrink.
    if (f == 0 || std::fabs(del) < accuracy) {
      return {rtf, RootStatus::kConverged};
    }
  }
  return {kExhaustedFactor * x1, RootStatus::kNotConverged};
}

}  // namespace ringfocus
