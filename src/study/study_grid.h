// The grid of a study: its ranged quantities as the map's x (the first) and
// y (the second), and the design at each grid point. Designs are numbered
// x-major: index = i * ny + j.
#pragma once

#include <cstdint>
#include <vector>

#include "study/design_evaluation.h"
#include "study/study_file.h"

namespace ringfocus::study {

class StudyGrid {
 public:
  explicit StudyGrid(const StudyFile& study);

  int dimensions() const { return static_cast<int>(ranged_.size()); }
  // The quantity along x (dimensions() >= 1) and y (dimensions() == 2).
  AxisKind xKind() const { return ranged_.at(0); }
  AxisKind yKind() const { return ranged_.at(1); }
  std::int64_t nx() const { return nx_; }
  std::int64_t ny() const { return ny_; }
  std::int64_t size() const { return nx_ * ny_; }

  DesignPoint point(std::int64_t i, std::int64_t j) const;
  DesignPoint point(std::int64_t index) const {
    return point(index / ny_, index % ny_);
  }
  // The design at fractional grid coordinates (for the refinement).
  DesignPoint pointBetween(double i, double j) const;

  const StudyAxis& axis(AxisKind kind) const { return study_.axis(kind); }

 private:
  const StudyFile& study_;
  std::vector<AxisKind> ranged_;
  std::int64_t nx_ = 1, ny_ = 1;
};

}  // namespace ringfocus::study
