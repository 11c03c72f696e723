/*
 * Derives the labelled dimensions and both generating curves from an already solved exact design.
 * Nothing here solves the geometry or reports a failure, so the caller has to pass a design whose
 * solution succeeded. One loop samples both curves, which gives them the same number of points.
 */
#include "study/best_geometry.h"

#include <algorithm>
#include <cmath>

#include "design/units.h"

namespace ringfocus::study {

BestGeometry bestGeometry(const ExactDesign& g, int points) {
  // A single point would make the divisor n - 1 in the loop zero.
  const int n = std::max(points, 2);
  // A half-angle of 90 degrees gives tan(45 degrees) = 1 and an f/D of 0.25.
  const double fd = 0.25 / std::tan(g.inputs.feedHalfAngle / 2.0);
  BestGeometry out{
      {{{"axis_offset", "Axis offset d", g.axisOffset},
        {"effective_f_over_d", "Effective f/D", fd},
        {"main_vertex_to_feed", "Main vertex to feed", g.feedHeight},
        {"feed_to_subreflector", "Feed to subreflector",
         g.subVertexHeight - g.feedHeight},
        {"main_depth", "Main reflector depth", g.mainDepth},
        {"vertex_to_subreflector_top", "Vertex to subreflector top",
         std::max(g.subVertexHeight, g.subRimHeight)},
        {"axis_tilt", "Axis tilt (deg)", g.axisTilt / kDegreeDouble},
        {"ellipse_2c", "Ellipse 2c", g.feedToRing},
        {"eccentricity", "Eccentricity", g.eccentricity}}},
      {0.0, g.feedHeight},
      {},
      {}};
  const double inner = g.inputs.subDiameter / 2.0;
  const double rim = g.inputs.mainDiameter / 2.0;
  for (int k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / (n - 1);
    const MeridianPoint m = mainReflectorAt(g, inner + t * (rim - inner));
    out.main.push_back({m.rho, m.z});
    const MeridianPoint s = subreflectorAt(g, t * g.inputs.feedHalfAngle).point;
    out.sub.push_back({s.rho, s.z});
  }
  return out;
}

}  // namespace ringfocus::study
