// The antenna an analysis is asked about, as one value: the exact
// geometry, the feed's field, the frequency and its wavelength, the
// surface's accuracy and the feed's aperture. Every analysis of a design
// (the accurate illumination, physical optics, the perturbed trace, the
// tolerance table, CAD) takes it, so that no two of them can describe two
// different antennas.
#pragma once

#include <optional>

#include "design/antenna/feed_field.h"
#include "design/geometry/exact_design.h"
#include "design/units.h"

namespace ringfocus {

struct Antenna {
  ExactDesign design;  // lengths in `unit`
  FeedField feed;
  double frequencyGHz = 0;
  double wavelength = 0;  // free space, in `unit` (wavelengthIn)
  const LengthUnit* unit = nullptr;
  double surfaceRms = 0;  // rms surface error in `unit`; 0 a perfect surface
  // The radius of the feed's aperture in `unit`, where it is known.
  std::optional<double> feedApertureRadius;
};

// The antenna of `design` lit by `feed` at `frequencyGHz`, its wavelength
// by the one double-precision rule in `unit`.
Antenna antennaOf(const ExactDesign& design, const FeedField& feed,
                  double frequencyGHz, const LengthUnit& unit,
                  double surfaceRms = 0,
                  std::optional<double> feedApertureRadius = std::nullopt);

// The surface's loss by Ruze's rule, dB (0 or less).
double surfaceLossDb(const Antenna& antenna);

}  // namespace ringfocus
