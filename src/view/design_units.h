// The length unit of a design, as far as the report states it: only the
// angular pattern blocks name a unit, and with it the wavelength.
#pragma once

#include <string>
#include <vector>

#include "view/report_names.h"

namespace ringfocus::view {

// The unit every angular pattern of the design names ("m", "mm", "in",
// "ft"), or empty when none names one or they disagree.
std::string designUnit(const Design& design);

// Each distinct frequency of the design's angular patterns with its
// wavelength in the block's unit.
struct Wavelength {
  Number frequencyGHz;
  std::string unit;
  double length = 0;
};
std::vector<Wavelength> designWavelengths(const Design& design);

}  // namespace ringfocus::view
