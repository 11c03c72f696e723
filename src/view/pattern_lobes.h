// A pattern table's beamwidth, first null and first sidelobe computed from
// the design solved again: the radiation integral of the report's feed on
// the solved aperture, at the report's frequency and unit, evaluated where
// the lobe search needs it. The table's rows are not used for the marks,
// only to place them on the table's level scale and to judge its step.
#pragma once

#include <optional>
#include <string>

#include "view/lobe_search.h"
#include "view/report_names.h"
#include "view/solved_design.h"

namespace ringfocus::view {

struct PatternLobes {
  // Abscissae in degrees (angular) or U, levels relative to boresight;
  // missing with `whyNot` saying why.
  std::optional<Lobes> lobes;
  std::string whyNot;
  double boresightDb = 0;  // the boresight level on the table's scale
  // The abscissa step of the table's first two rows, and, when it exceeds a
  // tenth of the beamwidth, a round step that does not.
  std::optional<double> tableStep, finerStep;
};

// Table `index` of `feed`, on the solved design `solved` (null when the
// design could not be solved again).
PatternLobes patternLobes(const SolvedDesign* solved, const Feed& feed,
                          std::size_t index);

// The largest 1, 2 or 5 times a power of ten at most `limit` (> 0).
double roundStepBelow(double limit);

}  // namespace ringfocus::view
