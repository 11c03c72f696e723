// The inputs of the path-length ray trace, addressed by 1-based position so
// that the root finder can name the one it solves for.
#pragma once

#include <array>
#include <cassert>

namespace ringfocus {

struct RayTraceParams {
  static constexpr int kTrialOffset = 1;
  static constexpr int kMainDiameter = 2;
  static constexpr int kSubDiameter = 3;
  static constexpr int kFocalLength = 4;
  static constexpr int kFeedHalfAngle = 5;  // radians

  std::array<float, 5> values{};
  float& at(int position) {
    assert(position >= 1 && position <= 5);
    return values[position - 1];
  }
  float at(int position) const {
    assert(position >= 1 && position <= 5);
    return values[position - 1];
  }
};

}  // namespace ringfocus
