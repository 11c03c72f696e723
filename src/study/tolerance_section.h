// The chosen design's build tolerances (a study's [tolerance]) and what its
// struts cost ([struts]) as the page, the JSON and NAME-tolerance.csv show
// them; the numbers come computed in the ChosenDesign.
#pragma once

#include <string>

#include "study/chosen_design.h"

namespace ringfocus::study {

// The page's sections; empty unless the chosen design carries either.
// `units` is the study's length unit.
std::string buildSections(const ChosenDesign& chosen, const std::string& units);

// NAME-tolerance.csv: one row a kind and step, each with its kind's 0.1-dB
// size (or the step it lies below or beyond, as its bound says).
std::string toleranceCsv(const ToleranceTable& table);

// The JSON objects of the tolerance table and of the struts, their gains
// also with the surface loss `ruzeDb`.
std::string toleranceJson(const ToleranceTable& table, float ruzeDb);
std::string strutsJson(const StrutResults& struts, float ruzeDb);

}  // namespace ringfocus::study
