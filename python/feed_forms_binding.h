// The feeds a design can be lit by that follow the frequency, with their
// phase and cross-polar field: a corrugated horn, a Gaussian beam and a
// measured feed of cut files. Each computes or holds its far field at any
// frequency asked.
#pragma once

#include <pybind11/pybind11.h>

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "design/antenna/feed_forms.h"
#include "design/aperture/accurate_illumination.h"
#include "design/geometry/exact_design.h"
#include "study/study_definition.h"

namespace ringfocus::python {

struct FieldFeed {
  std::string description;
  const LengthUnit* unit = nullptr;
  // The far field at the frequencies (GHz) and angles (degrees) asked;
  // a measured feed gives its own cuts whatever is asked.
  std::function<FeedSpectrum(std::span<const double> frequenciesGHz,
                             std::span<const double> thetaDeg)>
      spectrum;
  bool measured = false;
  // Where the design puts the feed: its phase centre at this frequency,
  // by default the frequency it lights the design at.
  std::optional<double> referenceGHz;
  std::optional<double> apertureDiameter;  // in `unit`, where known
};

// The field feed `object` is, or null when it is none.
const FieldFeed* fieldFeedOf(pybind11::handle object);

// A field feed on an exact design at a frequency: its amplitude (for what
// takes the amplitude alone), its placed field and the accurate losses
// with the phase error.
struct FieldIllumination {
  FeedPattern amplitude = FeedPattern::cosTheta(0);
  PlacedFeed placed;
  AccurateLosses losses{};
};
FieldIllumination illuminateWithField(const FieldFeed& feed,
                                      const ExactDesign& design,
                                      double frequencyGHz);

// The study lit by a field feed: its far field at the study's frequency
// and the reference frequency, and its amplitude as the study's feed.
void placeFieldFeed(study::StudyDefinition& study, const FieldFeed& feed);

void bindFeedForms(pybind11::module_& module);

}  // namespace ringfocus::python
