/*
 * Writes an SVG element as text, appended piece by piece to out_. The constructor writes the
 * opening tag and title, the drawing methods append their elements, and finish() adds the closing
 * tag. Later elements paint over earlier ones, so the order of calls is the stacking order.
 * Coordinates pass through number() and text content through escapeXml(), while colours, dash
 * patterns and clip ids are written as given and must already be valid attribute text.
 */
#include "svg/svg_canvas.h"

#include <charconv>
#include <cmath>

#include "io/console.h"
#include "svg/text_metrics.h"

namespace ringfocus::view {

std::string escapeXml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // A byte that is not part of well-formed UTF-8 (a file name's) becomes
  // the Latin-1 character of its code, as in the JSON files, so that the
  // page stays valid UTF-8.
  std::string wellFormed;
  // Each round copies the well-formed part before the bad byte, adds that byte as two, and goes on
  // behind it. Byte E9 becomes C3 A9, which is "é".
  for (std::size_t bad; (bad = firstMalformedUtf8(text)) != text.npos;) {
    const auto byte = static_cast<unsigned char>(text[bad]);
    wellFormed.append(text.substr(0, bad))
        .append(1, static_cast<char>(0xc0 | (byte >> 6)))
        .append(1, static_cast<char>(0x80 | (byte & 0x3f)));
    text.remove_prefix(bad + 1);
  }
  // Still empty when no bad byte was found, and then the input is used without a copy. Otherwise
  // the remaining tail is added and text views wellFormed, which therefore has to outlive the loop
  // below.
  if (!wellFormed.empty()) {
    wellFormed.append(text);
    text = wellFormed;
  }
  // Goes through the input once, character by character, so the ampersands of the escapes written
  // here are not escaped again.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

SvgCanvas::SvgCanvas(double width, double height, std::string_view title) {
  // The width and height give a standalone file its size; on the page the
  // style sheet scales the figure to the column.
  out_ = "<svg xmlns=\"http://www.w3.org/2000/svg\"";
  attribute("width", width);
  attribute("height", height);
  out_ += " viewBox=\"0 0 ";
  number(width);
  out_ += ' ';
  number(height);
  out_ += "\" role=\"img\" font-family=\"" + std::string(kFontFamily) +
          "\"><title>";
  out_ += escapeXml(title);
  out_ += "</title>\n";
}

// Two decimals of a view-box unit are far below a printed dot.
void SvgCanvas::number(double value) {
  // SVG has no notation for infinity or NaN, and one such value would spoil the attribute it
  // stands in.
  if (!std::isfinite(value)) value = 0;
  char text[32];
  const double rounded = std::round(value * 100) / 100;
  // to_chars ignores the locale, so the decimal sign is a point everywhere; a comma would be read
  // as a separator between coordinates.
  auto [end, ec] = std::to_chars(text, text + sizeof text, rounded,
                                 std::chars_format::fixed, 2);
  if (ec != std::errc()) return;
  // Trailing zeros and a bare point add nothing.
  char* last = end;
  while (last > text && last[-1] == '0') --last;
  // With two decimals always written, the stripping of zeros cannot go past the point: 12.50
  // becomes 12.5 and 100.00 becomes 100, not 1.
  if (last > text && last[-1] == '.') --last;
  if (last == text || (last - text == 1 && text[0] == '-')) {
    out_ += '0';
    return;
  }
  out_.append(text, last);
}

void SvgCanvas::attribute(std::string_view name, double value) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  number(value);
  out_ += '"';
}

void SvgCanvas::strokeAttributes(const Stroke& stroke) {
  out_ += " stroke=\"";
  out_ += stroke.color;
  out_ += '"';
  attribute("stroke-width", stroke.width);
  // Left out for a solid line, which is what SVG draws without the attribute.
  if (!stroke.dash.empty()) {
    out_ += " stroke-dasharray=\"";
    out_ += stroke.dash;
    out_ += '"';
  }
}

void SvgCanvas::points(std::span<const Point> pts) {
  out_ += " points=\"";
  bool first = true;
  for (const Point& p : pts) {
    // Separates the pairs without a space at the end, as in "1,2 3,4.5".
    if (!first) out_ += ' ';
    first = false;
    number(p.x);
    out_ += ',';
    number(p.y);
  }
  out_ += '"';
}

void SvgCanvas::line(Point a, Point b, const Stroke& stroke) {
  out_ += "<line";
  attribute("x1", a.x);
  attribute("y1", a.y);
  attribute("x2", b.x);
  attribute("y2", b.y);
  strokeAttributes(stroke);
  out_ += "/>\n";
}

void SvgCanvas::polyline(std::span<const Point> pts, const Stroke& stroke) {
  // Chart::curve relies on this: it passes an empty run when a gap opens or closes the series.
  if (pts.empty()) return;
  out_ += "<polyline fill=\"none\" stroke-linejoin=\"round\"";
  strokeAttributes(stroke);
  points(pts);
  out_ += "/>\n";
}

void SvgCanvas::polygon(std::span<const Point> pts, std::string_view fill,
                        const Stroke& stroke) {
  out_ += "<polygon fill=\"";
  out_ += fill;
  out_ += '"';
  strokeAttributes(stroke);
  points(pts);
  out_ += "/>\n";
}

void SvgCanvas::rect(Point corner, double width, double height,
                     std::string_view fill, const Stroke& stroke) {
  out_ += "<rect";
  attribute("x", corner.x);
  attribute("y", corner.y);
  attribute("width", width);
  attribute("height", height);
  out_ += " fill=\"";
  out_ += fill;
  out_ += '"';
  // A width of 0 means no outline, and SVG strokes nothing by default. The chart's white
  // background is drawn this way.
  if (stroke.width > 0) strokeAttributes(stroke);
  out_ += "/>\n";
}

void SvgCanvas::marker(Point at, MarkerShape shape, std::string_view color,
                       double size) {
  // The circle's radius and half the square's side. The diamond reaches 1.3 times as far from the
  // centre, 5.85 units at size 4.5.
  const double s = size;
  const Stroke outline{"#fff", 1};
  switch (shape) {
    case MarkerShape::kCircle:
      out_ += "<circle";
      attribute("cx", at.x);
      attribute("cy", at.y);
      attribute("r", s);
      out_ += " fill=\"";
      out_ += color;
      out_ += '"';
      strokeAttributes(outline);
      out_ += "/>\n";
      return;
    case MarkerShape::kSquare:
      rect({at.x - s, at.y - s}, 2 * s, 2 * s, color, outline);
      return;
    case MarkerShape::kDiamond: {
      const Point p[] = {{at.x, at.y - 1.3 * s},
                         {at.x + 1.3 * s, at.y},
                         {at.x, at.y + 1.3 * s},
                         {at.x - 1.3 * s, at.y}};
      polygon(p, color, outline);
      return;
    }
    case MarkerShape::kTriangle: {
      const Point p[] = {{at.x, at.y - 1.3 * s},
                         {at.x + 1.2 * s, at.y + 0.8 * s},
                         {at.x - 1.2 * s, at.y + 0.8 * s}};
      polygon(p, color, outline);
      return;
    }
  }
}

void SvgCanvas::text(Point at, std::string_view text, const TextStyle& style,
                     bool halo) {
  out_ += "<text";
  attribute("x", at.x);
  attribute("y", at.y);
  attribute("font-size", style.size);
  if (style.anchor == Anchor::kMiddle) out_ += " text-anchor=\"middle\"";
  if (style.anchor == Anchor::kEnd) out_ += " text-anchor=\"end\"";
  if (style.bold) out_ += " font-weight=\"bold\"";
  // The halo ignores the style's colour and swells the letters by 2 units on each side, half the
  // stroke width. It has to be drawn before the normal text, which it would otherwise cover.
  if (halo) {
    out_ += " fill=\"#fff\" stroke=\"#fff\" stroke-width=\"4\"";
    out_ += " stroke-linejoin=\"round\"";
  } else {
    out_ += " fill=\"";
    out_ += style.color;
    out_ += '"';
  }
  // The anchor point is repeated as the centre of rotation, because rotate() with an angle alone
  // turns about the view box origin and would carry the text away.
  if (style.rotate != 0) {
    out_ += " transform=\"rotate(";
    number(style.rotate);
    out_ += ' ';
    number(at.x);
    out_ += ' ';
    number(at.y);
    out_ += ")\"";
  }
  out_ += '>';
  out_ += escapeXml(text);
  out_ += "</text>\n";
}

// Defines the clip rectangle and opens a group that uses it, so a call to endClip() must follow
// before finish() for the tags to balance. The id ties the two together and has to be unique in
// the whole page when figures are embedded there.
void SvgCanvas::beginClip(std::string_view id, Point corner, double width,
                          double height) {
  out_ += "<clipPath id=\"";
  out_ += id;
  out_ += "\"><rect";
  attribute("x", corner.x);
  attribute("y", corner.y);
  attribute("width", width);
  attribute("height", height);
  out_ += "/></clipPath>\n<g clip-path=\"url(#";
  out_ += id;
  out_ += ")\">\n";
}

void SvgCanvas::endClip() { out_ += "</g>\n"; }

std::string SvgCanvas::finish() {
  out_ += "</svg>\n";
  // Moves the text out instead of copying it, so the canvas is spent afterwards.
  return std::move(out_);
}

}  // namespace ringfocus::view
