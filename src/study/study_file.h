// The study file: TOML whose keys fill a StudyDefinition, checked by checkStudy
// with each fault placed on its key's line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "study/study_definition.h"

namespace ringfocus::study {

// The study as its file gives it.
using StudyFile = StudyDefinition;

// Reads the study file `path`, whose content is `text`; a pattern file it
// names is read, relative to the study's folder, as a pattern file.
// Throws StudyError, placed on the line of the key that shows it, for
// everything the study cannot be run with.
StudyFile parseStudyFile(std::string_view text, const std::string& path);

// The whole of a file of at most `maxBytes`, or StudyError naming it.
std::string readWholeFile(const std::string& path, std::size_t maxBytes);

// Study files larger than this are refused.
inline constexpr std::size_t kMaxStudyBytes = 1u << 20;

}  // namespace ringfocus::study
