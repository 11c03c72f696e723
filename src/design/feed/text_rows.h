// The rows of the program's numeric text files (pattern, sky and cut
// files): numbers separated by commas, semicolons, blanks or tabs, a '#'
// starting a comment, blank and comment lines passed over, a CR left at a
// line's end dropped and a UTF-8 byte-order mark at the file's start taken.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace ringfocus {

// The line without its CR and, on the first line, its byte-order mark.
std::string_view trimmedLine(std::string_view text, bool firstLine);

// Whether a trimmed line is blank or a comment, and holds no row.
bool holdsNoRow(std::string_view line);

// Hands a line parser (with `line(text)` and `refused()`) each line of a
// whole text in turn, without its LF, until the text ends or the parser
// refuses: the readers of a text in memory feed their line-by-line parser
// as the line reader feeds it from a file.
template <class Parser>
void feedLines(Parser& parser, std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && !parser.refused()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    parser.line(text.substr(start, end - start));
    start = end + 1;
  }
}

// The numbers of one row into `numbers`, up to a '#' that starts a comment;
// false when a field is not a finite number.
bool rowNumbers(std::string_view line, std::vector<double>& numbers);

}  // namespace ringfocus
