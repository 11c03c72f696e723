// A chart on the SVG canvas: a plot frame with round ticks, grid, axis
// labels with units, clipped curves, markers with labels and a legend of
// the named curves. Every figure of the page is one Chart.
#pragma once

#include <string>
#include <vector>

#include "svg/round_ticks.h"
#include "svg/svg_canvas.h"
#include "svg/text_metrics.h"

namespace ringfocus::view {

struct ChartAxes {
  std::string id;              // unique on the page: names the clip path
  std::string title;           // drawn above the plot and the figure's <title>
  std::string xLabel, yLabel;  // quantity and unit
  Range x, y;                  // data ranges of the plot area
  double width = 720, height = 400;
  // One data unit is as long on both axes: the narrower range is widened
  // about its centre (a to-scale drawing).
  bool equalScale = false;
};

// A curve in data coordinates; a point that is not finite breaks it.
struct Series {
  std::string name;  // legend entry; empty for none
  std::vector<Point> points;
  Stroke stroke;
};

// The legend goes to the corner of the plot that covers the fewest drawn
// points.
enum class LegendPlace { kTopRight, kTopLeft, kBottomRight, kBottomLeft };

class Chart {
 public:
  explicit Chart(ChartAxes axes);

  const ChartAxes& axes() const { return axes_; }
  Point toView(Point data) const;

  void curve(const Series& series);
  void segment(Point a, Point b, const Stroke& stroke);  // clipped, data
  void mark(Point data, MarkerShape shape, std::string_view color,
            std::string_view label = {}, Point labelOffset = {6, -8},
            Anchor anchor = Anchor::kStart);
  // A legend entry without a curve (for markers or filled shapes).
  void legendEntry(std::string name, Stroke stroke);
  void legendMarker(std::string name, MarkerShape shape,
                    std::string_view color);
  // Text at a data point moved by `offset` view units, unclipped.
  void label(Point data, std::string_view text, const TextStyle& style = {},
             Point offset = {});
  // The view-box y of the plot's top edge.
  double plotTop() const { return top_; }

  // Draws the legend and returns the finished <svg> element.
  std::string finish();

 private:
  void drawFrame();
  void drawLegend();
  void ink(Point from, Point to);
  void keepInside(Point view, std::string_view text, double size,
                  Anchor& anchor, Point& offset) const;
  // The top left corner of a w by h legend in the plot's corner `place`.
  Point legendCorner(LegendPlace place, double w, double h) const;
  LegendPlace emptiestCorner(double w, double h) const;

  // Markers and labels go over the curves, outside the clip path. A
  // label's place is chosen when the chart is finished, once every curve,
  // marker and the legend are known: its preferred offset from `at` if
  // that is clear, else the nearest clear place around `at`.
  struct Overlay {
    Point at;  // view box: the marker, or the point a label belongs to
    bool isMarker;
    MarkerShape shape;
    std::string color, text;
    TextStyle style;
    Point offset;  // preferred, from `at`
  };
  std::vector<Overlay> overlays_;
  std::vector<std::pair<Point, Point>> segments_;  // drawn curves, view box
  std::vector<Box> taken_;  // placed labels, markers and the legend
  void placeLabel(const Overlay& label);
  bool clear(const Box& box) const;

  struct LegendItem {
    std::string name;
    Stroke stroke;
    bool marker;
    MarkerShape shape;
  };
  ChartAxes axes_;
  SvgCanvas canvas_;
  double left_, top_, plotWidth_, plotHeight_;
  std::vector<LegendItem> legend_;
  std::vector<Point> inked_;  // view points of curves, segments sampled
  bool clipOpen_ = false;
};

// The range of the finite values of x (or y) over the curves, or {0, 1}.
Range dataRangeX(const std::vector<Series>& curves);
Range dataRangeY(const std::vector<Series>& curves);

}  // namespace ringfocus::view
