/*
 * Tabulates a solved design on the aperture grid: the rays are traced once into a spline, the
 * spline is looked up at each radius, and the ray-tube factors are scaled by their peak.
 */
#include "design/aperture/aperture_mapping.h"

#include "design/aperture/aperture_table.h"
#include "design/aperture/ray_mapping.h"
#include "design/fresh_peak.h"

namespace ringfocus {

ApertureMapping apertureMappingOf(const SolvedGeometry& geometry) {
  ApertureMapping mapping;
  mapping.rays = buildRayMapping(geometry.focalLength, geometry.axisOffset,
                                 geometry.axisTilt, geometry.eccentricity,
                                 geometry.ellipse2c, geometry.feedHalfAngle);
  mapping.rimHalfAngle = geometry.feedHalfAngle;

  float gmax = kFreshPeak;
  for (int i = 0; i < kApertureSamples; ++i) {
    mapping.apertureRadius[i] =
        static_cast<float>(i) * geometry.mainDiameter / 400.0f;
    const MappedRadius mapped =
        lookUpRadius(mapping.rays, mapping.apertureRadius[i]);
    mapping.apertureFeedAngle[i] = mapped.feedAngle;
    mapping.spreadFactor[i] = mapped.spreadFactor;
    if (mapping.spreadFactor[i] > gmax) gmax = mapping.spreadFactor[i];
  }
  // Needs a second pass, since the peak is known only after the last radius has been looked up.
  for (float& g : mapping.spreadFactor) g = g / gmax;
  return mapping;
}

}  // namespace ringfocus
