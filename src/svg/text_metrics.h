// Text extents in the figures' font, Liberation Sans (metric-compatible
// with Arial), from its advance widths: labels are placed by measuring
// them, not by guessing from their length.
#pragma once

#include <string_view>

#include "svg/svg_canvas.h"

namespace ringfocus::view {

// The font every figure names first; the fallbacks share its metrics.
inline constexpr std::string_view kFontFamily =
    "'Liberation Sans', Arial, Helvetica, sans-serif";

// The advance width of UTF-8 `text` at `size` view units. A character the
// table lacks counts as one em, wider than any the font has.
double textWidth(std::string_view text, double size, bool bold = false);

// An axis-aligned box in view units, y downwards.
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;

  double width() const { return right - left; }
  double height() const { return bottom - top; }
  bool overlaps(const Box& other) const;
  bool contains(Point p) const;
  bool inside(const Box& outer) const;
  Box grown(double by) const;
};

// The box the text drawn at `at` with `style` covers, from the font's
// ascent to its descent, rotated as the style rotates it.
Box textBox(Point at, std::string_view text, const TextStyle& style);

// True when the segment from a to b passes through the box.
bool crosses(const Box& box, Point a, Point b);

}  // namespace ringfocus::view
