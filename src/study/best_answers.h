// The answers file that runs a study's best design in the ringfocus
// dialog: its four numbers, the machining table and the exports the
// study's [outputs] asks for (the others declined), and for a feed the
// dialog can take, that feed and a normalised angular pattern
// over three beamwidths of the main beam.
#pragma once

#include <string>

#include "study/design_evaluation.h"
#include "study/study_file.h"

namespace ringfocus::study {

// `name` is the study's stem: the dialog writes NAME-best-report.txt and
// the exports NAME-best-{sub,main}-{ticra,champ}.txt; lines end in LF.
std::string bestAnswers(const StudyFile& study, const StudyFeed& feed,
                        const DesignResult& best, const std::string& name,
                        float wavelength);

}  // namespace ringfocus::study
