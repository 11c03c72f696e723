// What to build from a study's best design: its nine dimensions, the feed's
// phase centre and both reflectors' generating curves, in double precision
// from the exact geometry, in one frame: radius from the axis, height above
// the main-vertex plane (through the main reflector's inner edge), up
// toward the subreflector.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "design/geometry/exact_design.h"
#include "report/report_model.h"
#include "study/design_evaluation.h"
#include "study/study_file.h"

namespace ringfocus::study {

inline constexpr int kProfilePoints = 41;

struct ProfilePoint {
  double rho, z;
};

struct BestBuild {
  ExactDesign design;
  // In the order of the report's dimension block; the axis tilt in degrees.
  std::array<double, report::kDimensionCount> dimensions;
  ProfilePoint feed;  // the phase centre, on the axis
  // The main reflector from its inner edge (Ds/2) to its rim (D/2), and
  // the subreflector from its vertex on the axis to its rim, each at
  // kProfilePoints evenly spaced in radius (the subreflector's in feed angle).
  std::vector<ProfilePoint> main, sub;
};

// Nothing when the path-length condition has no root in double precision.
std::optional<BestBuild> bestBuild(const StudyFile& study,
                                   const DesignResult& best);

// The JSON object of the build, keyed as the viewer's JSON keys the
// dimensions.
std::string bestBuildJson(const BestBuild& build);

}  // namespace ringfocus::study
