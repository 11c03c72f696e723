/*
 * Measures text from tables of advance widths and answers geometric questions about the result.
 * textWidth decodes UTF-8 one code point at a time, adds up the widths in font units and scales
 * the sum by the size; textBox sets that width about the anchor, turns the corners and takes their
 * bounds. The Box predicates and crosses then compare such boxes with each other, with points and
 * with segments. No state is kept between calls.
 */
#include "svg/text_metrics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace ringfocus::view {
namespace {

// The width tables count in these units: a digit's 1139 is 1139 / 2048 = 0.556 em, or 6.67 view
// units at size 12.
constexpr double kUnitsPerEm = 2048;
// The line box the browser measures: ascent 1854 and descent 434 units,
// rounded up.
constexpr double kAscentEm = 0.91, kDescentEm = 0.22;

// Advance widths of the printable ASCII characters from the space on.
constexpr std::uint16_t kRegular[95] = {
    569,  569,  727,  1139, 1139, 1821, 1366, 391,  682,  682,  797,  1196,
    569,  682,  569,  569,  1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139,
    1139, 1139, 569,  569,  1196, 1196, 1196, 1139, 2079, 1366, 1366, 1479,
    1479, 1366, 1251, 1593, 1479, 569,  1024, 1366, 1139, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 569,
    569,  569,  961,  1139, 682,  1139, 1139, 1024, 1139, 1139, 569,  1139,
    1139, 455,  455,  1024, 455,  1706, 1139, 1139, 1139, 1139, 682,  1024,
    569,  1139, 1024, 1479, 1024, 1024, 1024, 684,  532,  684,  1196,
};
constexpr std::uint16_t kBold[95] = {
    569,  682,  971,  1139, 1139, 1821, 1479, 487,  682,  682,  797,  1196,
    569,  682,  569,  569,  1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139,
    1139, 1139, 682,  682,  1196, 1196, 1196, 1251, 1997, 1479, 1479, 1479,
    1479, 1366, 1251, 1593, 1479, 569,  1139, 1479, 1251, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 682,
    569,  682,  1196, 1139, 682,  1139, 1251, 1139, 1251, 1139, 682,  1251,
    1251, 569,  569,  1139, 569,  1821, 1251, 1251, 1251, 1251, 797,  1139,
    682,  1251, 1139, 1593, 1139, 1139, 1024, 797,  573,  797,  1196,
};

struct Wide {
  char32_t code;
  std::uint16_t regular, bold;
};
// The other characters the figures print.
constexpr Wide kOthers[] = {
    {0x00B0, 819, 819},    // °
    {0x00B3, 682, 682},    // ³
    {0x00B7, 569, 569},    // ·
    {0x00D7, 1196, 1196},  // ×
    {0x03B1, 1184, 1259},  // α
    {0x03B8, 1139, 1107},  // θ
    {0x03BB, 1024, 1139},  // λ
    {0x03BC, 1180, 1253},  // μ
    {0x03C0, 1413, 1568},  // π
    {0x03C1, 1165, 1267},  // ρ
    {0x03C8, 1460, 1543},  // ψ
    {0x2013, 1139, 1139},  // –
    {0x2014, 2048, 2048},  // —
    {0x2026, 2048, 2048},  // …
    {0x2212, 1196, 1196},  // −
    {0x2264, 1124, 1124},  // ≤
    {0x2265, 1124, 1124},  // ≥
};

// The next code point of UTF-8 text; a malformed byte counts as itself.
char32_t next(std::string_view text, std::size_t& i) {
  // Read as unsigned, since plain char may be signed and bytes from 0x80 up would then compare as
  // negative.
  const auto byte = [&](std::size_t k) {
    return static_cast<unsigned char>(text[k]);
  };
  const unsigned char lead = byte(i++);
  // The lead byte gives the number of continuation bytes. For E2 88 92, the minus sign, more is 2
  // and the mask 0x0F keeps 0x2; the loop then makes 0x88 and 0x2212.
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t code = more == 0 ? lead : lead & (0x3F >> more);
  // Also stops at the end of the text or before a byte that is no continuation, which is left for
  // the next call.
  for (; more > 0 && i < text.size() && (byte(i) & 0xC0) == 0x80; --more) {
    code = (code << 6) | (byte(i++) & 0x3F);
  }
  return code;
}

double advance(char32_t code, bool bold) {
  // Both tables start at the space, so 'A' (65) reads entry 33: 1366 regular, 1479 bold.
  if (code >= 32 && code < 127) return (bold ? kBold : kRegular)[code - 32];
  for (const Wide& w : kOthers) {
    if (w.code == code) return bold ? w.bold : w.regular;
  }
  return kUnitsPerEm;
}

}  // namespace

double textWidth(std::string_view text, double size, bool bold) {
  double units = 0;
  // No increment here: next moves i on by at least one byte, so the loop ends.
  for (std::size_t i = 0; i < text.size();)
    units += advance(next(text, i), bold);
  return units / kUnitsPerEm * size;
}

// Strict comparisons, so boxes that merely share an edge do not overlap; contains and inside do
// count the edges.
bool Box::overlaps(const Box& o) const {
  return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
}

bool Box::contains(Point p) const {
  return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

bool Box::inside(const Box& o) const {
  return left >= o.left && right <= o.right && top >= o.top &&
         bottom <= o.bottom;
}

Box Box::grown(double by) const {
  return {left - by, top - by, right + by, bottom + by};
}

Box textBox(Point at, std::string_view text, const TextStyle& style) {
  const double w = textWidth(text, style.size, style.bold);
  const double start = style.anchor == Anchor::kStart    ? 0
                       : style.anchor == Anchor::kMiddle ? -w / 2
                                                         : -w;
  // Corners relative to the anchor, which lies on the baseline. With y downwards the ascent is
  // negative: at size 10 the box reaches from -9.1 to 2.2.
  const Point corners[] = {{start, -kAscentEm * style.size},
                           {start + w, -kAscentEm * style.size},
                           {start, kDescentEm * style.size},
                           {start + w, kDescentEm * style.size}};
  const double a = style.rotate * std::numbers::pi / 180;
  const double c = std::cos(a), s = std::sin(a);
  // Starts inside out, so that the first corner replaces all four sides.
  Box box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (const Point& p : corners) {
    // Positive angles turn clockwise on the page. At -90 degrees c is 0 and s is -1, so the
    // baseline's far end (w, 0) lands w above the anchor.
    const double x = at.x + c * p.x - s * p.y, y = at.y + s * p.x + c * p.y;
    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
           std::max(box.bottom, y)};
  }
  return box;
}

// Liang-Barsky clipping of the segment to the box.
bool crosses(const Box& box, Point a, Point b) {
  // The stretch of the segment still inside, as fractions of the way from a to b; each side can
  // only narrow it.
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.x - box.left, box.right - a.x, a.y - box.top,
                      box.bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this side, so q alone decides and the division by zero is avoided. A segment of
    // no length takes this branch four times, which amounts to a point test.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // Negative p enters across this side, positive p leaves. From (0,15) to (30,15) with a box
    // from 10 to 20, the left side gives t0 = 1/3 and the right side t1 = 2/3.
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    // Equal values pass, so touching a corner counts as crossing.
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace ringfocus::view
