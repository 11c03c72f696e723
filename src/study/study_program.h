// The ringfocus-study program's entry point: STUDY.toml [-o DIR], --help,
// --version. Returns the exit status: 0 done, 2 a study or an output that
// could not be used (one line on `err`, nothing written).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ringfocus::study {

int runStudy(const std::vector<std::string>& args, std::ostream& out,
             std::ostream& err);

// What --help prints.
extern const char* const kStudyHelp;

}  // namespace ringfocus::study
