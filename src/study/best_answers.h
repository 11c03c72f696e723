// The answers file that runs a study's best design in the ringfocus
// dialog: its four numbers, the machining table and the exports the study
// asks for (the others declined), and for a
// feed the dialog can take, that feed and a normalised angular pattern
// over three beamwidths of the main beam.
#pragma once

#include <string>
#include <vector>

#include "study/design_evaluation.h"
#include "study/study_file.h"

namespace ringfocus::study {

// `reportName` is the report the dialog is to write, NAME-report.txt; the
// exports are NAME-sub-ticra.txt, NAME-sub-champ.txt, NAME-main-ticra.txt
// and NAME-main-champ.txt beside it. Lines end in LF.
// The files those answers make the dialog write, the report first, as the
// answers name them (relative to where the dialog runs).
std::vector<std::string> answersFileNames(const StudyFile& study,
                                          const std::string& reportName);

std::string bestAnswers(const StudyFile& study, const FeedPattern& feed,
                        const DesignResult& best, const std::string& reportName,
                        float wavelength);

}  // namespace ringfocus::study
