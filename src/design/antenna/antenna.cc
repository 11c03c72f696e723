/*
 * Derives the wavelength from the antenna's own frequency and unit, so that the Ruze loss takes
 * both lengths in one unit.
 */
#include "design/antenna/antenna.h"

#include "design/ruze_loss.h"

namespace ringfocus {

Antenna antennaOf(const ExactDesign& design, const FeedField& feed,
                  double frequencyGHz, const LengthUnit& unit,
                  double surfaceRms, std::optional<double> feedApertureRadius) {
  // The unit is held by address and must outlive the antenna.
  return Antenna{
      design, feed,       frequencyGHz,      wavelengthIn(frequencyGHz, unit),
      &unit,  surfaceRms, feedApertureRadius};
}

double surfaceLossDb(const Antenna& antenna) {
  return ruzeLossDb(antenna.surfaceRms, antenna.wavelength);
}

}  // namespace ringfocus
