// A small SVG writer: lines, polylines, rectangles, markers and text in a
// fixed view box, appended to one string. Coordinates are view-box units,
// y downwards; every figure of the viewer is drawn with it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ringfocus::view {

struct Point {
  double x = 0, y = 0;
};

struct Stroke {
  std::string_view color = "#000";
  double width = 1;
  std::string_view dash = {};  // SVG stroke-dasharray; empty for solid
};

enum class Anchor { kStart, kMiddle, kEnd };

struct TextStyle {
  double size = 13;
  Anchor anchor = Anchor::kStart;
  std::string_view color = "#222";
  bool bold = false;
  double rotate = 0;  // degrees about the anchor point
};

enum class MarkerShape { kCircle, kSquare, kDiamond, kTriangle };

// Text made safe for XML: & < > " escaped.
std::string escapeXml(std::string_view text);

class SvgCanvas {
 public:
  // `title` becomes the figure's accessible name (an SVG <title>).
  SvgCanvas(double width, double height, std::string_view title);

  void line(Point a, Point b, const Stroke& stroke);
  void polyline(std::span<const Point> points, const Stroke& stroke);
  void polygon(std::span<const Point> points, std::string_view fill,
               const Stroke& stroke);
  void rect(Point corner, double width, double height, std::string_view fill,
            const Stroke& stroke);
  void marker(Point at, MarkerShape shape, std::string_view color,
              double size = 5);
  // A halo draws the text as a thick white outline, to go under the text.
  void text(Point at, std::string_view text, const TextStyle& style = {},
            bool halo = false);

  // Everything drawn between these is clipped to the rectangle; `id` must
  // be unique on the page.
  void beginClip(std::string_view id, Point corner, double width,
                 double height);
  void endClip();

  // The finished <svg> element.
  std::string finish();

 private:
  void number(double value);
  void attribute(std::string_view name, double value);
  void strokeAttributes(const Stroke& stroke);
  void points(std::span<const Point> points);

  std::string out_;
};

}  // namespace ringfocus::view
