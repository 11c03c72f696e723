// One figure of the page: its SVG, the file name it gets with --svg and the
// caption under it.
#pragma once

#include <string>
#include <string_view>

#include "svg/palette.h"

namespace ringfocus::view {

struct Figure {
  std::string name;     // file stem: "design1-pattern2"
  std::string title;    // short, for the page's figure list
  std::string caption;  // plain text
  // Empty for a table without rows: the page states the caption in the
  // figure's place and no file is written.
  std::string svg;

  bool drawn() const { return !svg.empty(); }
};

// "design1-pattern2" (k > 0) or "design1-sweep" (k = 0): the file stem.
std::string figureName(int design, std::string_view what, int k = 0);
// The same, short, for clip-path ids on the page: "d1-pattern2".
std::string figureId(int design, std::string_view what, int k = 0);

// " (m)" for a stated unit, "" otherwise: appended to length labels.
std::string unitSuffix(const std::string& unit);

// "−" for the leading minus of a printed number, for captions and labels.
std::string withMinusSign(std::string_view text);

}  // namespace ringfocus::view
