/*
 * Fills the dialog state with the aperture's sample radii, the feed angle belonging to each, and a
 * spread factor scaled to a peak of 1.
 */
#include "aperture/aperture_map.h"

#include "aperture/ray_mapping.h"

namespace ringfocus {

void mapAperture(Dialog& dialog) {
  for (LineSink* sink : {static_cast<LineSink*>(&dialog.report),
                         static_cast<LineSink*>(&dialog.console)}) {
    sink->line("");
    sink->line(" Aperture distribution calculations");
  }

  DesignState& s = dialog.state;
  float unusedTheta = 0;
  float unusedFactor = 0;
  // The mapping must be built before the lookups below, which are given the same s.apertureMap.
  DAGRAD(s.apertureMap, kBuildMapping, s.focalLength, s.axisOffset, s.axisTilt,
         s.eccentricity, s.ellipse2c, s.feedHalfAngle, 0.0f, unusedTheta,
         unusedFactor);

  float gmax = -5000.0f;
  for (int i = 0; i < kApertureSamples; ++i) {
    // Steps of D/400 from the centre: index 200 falls at D/2.
    s.apertureRadius[i] = static_cast<float>(i) * s.mainDiameter / 400.0f;
    DAGRAD(s.apertureMap, kLookUpRadius, s.focalLength, s.axisOffset,
           s.axisTilt, s.eccentricity, s.ellipse2c, s.feedHalfAngle,
           s.apertureRadius[i], s.apertureFeedAngle[i], s.spreadFactor[i]);
    if (s.spreadFactor[i] > gmax) gmax = s.spreadFactor[i];
  }
  for (float& g : s.spreadFactor) g = g / gmax;
}

}  // namespace ringfocus
