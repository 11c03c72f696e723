/*
 * Passes a rebuilt design, its wavelengths and whether the report warned to the library's verdict.
 */
#include "view/design_verdict.h"

#include <vector>

#include "view/design_units.h"

namespace ringfocus::view {

DesignVerdict designVerdict(const DesignView& v) {
  std::vector<double> lengths;
  for (const Wavelength& w : designWavelengths(*v.design)) {
    lengths.push_back(w.length);
  }
  // The geometry is dereferenced untested, so it must not be null.
  return ringfocus::designVerdict(*v.rebuilt.geometry, v.rebuilt.check,
                                  v.rebuilt.axisOffsetFound, lengths,
                                  v.design->warning.has_value());
}

}  // namespace ringfocus::view
