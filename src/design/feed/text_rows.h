// The rows of the program's numeric text files (pattern, sky and cut
// files): numbers separated by commas, semicolons, blanks or tabs, a '#'
// starting a comment, blank and comment lines passed over, a CR left at a
// line's end dropped and a UTF-8 byte-order mark at the file's start taken.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace ringfocus {

// The line without its CR and, on the first line, its byte-order mark.
std::string_view trimmedLine(std::string_view text, bool firstLine);

// Whether a trimmed line is blank or a comment, and holds no row.
bool holdsNoRow(std::string_view line);

// The numbers of one row into `numbers`, up to a '#' that starts a comment;
// false when a field is not a finite number.
bool rowNumbers(std::string_view line, std::vector<double>& numbers);

}  // namespace ringfocus
