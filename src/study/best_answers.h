// The answers file that runs a study's best design in the ringfocus
// dialog: its four numbers, every table and export declined, and for a
// feed the dialog can take, that feed and a normalised angular pattern
// over three beamwidths of the main beam.
#pragma once

#include <string>

#include "study/design_evaluation.h"
#include "study/study_file.h"

namespace ringfocus::study {

// `reportName` is the report the dialog is to write; lines end in LF.
std::string bestAnswers(const StudyFile& study, const FeedPattern& feed,
                        const DesignResult& best, const std::string& reportName,
                        float wavelength);

}  // namespace ringfocus::study
