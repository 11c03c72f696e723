// The page's sections on building the refined best: its build tolerances
// (a study's [tolerance]) and what its struts cost ([struts]), both from
// the 3-D analysis of the perturbed antenna.
#pragma once

#include <string>

#include "design/geometry/solved_geometry.h"
#include "study/study_page.h"

namespace ringfocus::study {

// Empty unless the study asks for either; `best` is the refined best,
// solved.
std::string buildSections(const PageInput& in, const SolvedGeometry& best);

}  // namespace ringfocus::study
