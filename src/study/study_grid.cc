/*
 * Turns grid indices into designs: the constructor notes which axes are ranged, and the point
 * methods start from each axis's first value and overwrite the ranged ones. The study is held by
 * reference, so it must outlive the grid.
 */
#include "study/study_grid.h"

namespace ringfocus::study {

StudyGrid::StudyGrid(const StudyFile& study) : study_(study) {
  for (int k = 0; k < kAxisKinds; ++k) {
    if (study.axes[k].ranged()) ranged_.push_back(static_cast<AxisKind>(k));
  }
  // With nothing ranged both counts stay 1, so the grid is a single design.
  if (!ranged_.empty()) nx_ = axis(ranged_[0]).rows;
  if (ranged_.size() > 1) ny_ = axis(ranged_[1]).rows;
}

DesignPoint StudyGrid::point(std::int64_t i, std::int64_t j) const {
  DesignPoint p;
  for (int k = 0; k < kAxisKinds; ++k) p[k] = study_.axes[k].at(0);
  if (dimensions() >= 1) p[static_cast<int>(xKind())] = axis(xKind()).at(i);
  if (dimensions() == 2) p[static_cast<int>(yKind())] = axis(yKind()).at(j);
  return p;
}

DesignPoint StudyGrid::pointBetween(double i, double j) const {
  DesignPoint p = point(0, 0);
  auto between = [](const StudyAxis& a, double t) {
    return static_cast<float>(a.between(t));
  };
  if (dimensions() >= 1) {
    p[static_cast<int>(xKind())] = between(axis(xKind()), i);
  }
  if (dimensions() == 2) {
    p[static_cast<int>(yKind())] = between(axis(yKind()), j);
  }
  return p;
}

}  // namespace ringfocus::study
