/*
 * Draws a chart in two phases. The constructor settles the data ranges, draws the frame and opens
 * a clip group, into which curves and segments are written at once; markers, labels and legend
 * entries are queued. finish() closes the group and then draws markers, legend and labels in that
 * order. Along the way inked_ collects points for choosing the legend's corner, while segments_
 * and taken_ tell label placement what to keep off. Everything must be added before finish(),
 * which gives the canvas text away.
 */
#include "svg/chart.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ringfocus::view {
namespace {

// Margins around the plot in view units, holding the title, tick labels and axis labels. The
// default 720 by 400 figure keeps a plot of 720 - 72 - 18 = 630 by 400 - 40 - 52 = 308.
constexpr double kLeft = 72, kRight = 18, kTop = 40, kBottom = 52;
constexpr std::string_view kAxisColor = "#444";
constexpr std::string_view kGridColor = "#e3e3e3";

// Tick labels with a true minus sign.
std::string minusSign(std::string text) {
  if (text.starts_with('-')) text.replace(0, 1, "\u2212");
  return text;
}

// Characters of UTF-8 text: bytes that do not continue a character.
std::size_t characters(std::string_view text) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have 10 as their top two bits, so "60°" is four bytes but counts as
  // three characters.
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Keeps the centre and replaces the width: {0, 4} with a span of 10 becomes {-3, 7}.
Range widenAbout(Range r, double span) {
  const double mid = (r.lo + r.hi) / 2;
  return {mid - span / 2, mid + span / 2};
}

}  // namespace

// The later initialisers read axes_, not the moved-from parameter, which works because axes_ is
// declared before canvas_ and the plot measures.
Chart::Chart(ChartAxes axes)
    : axes_(std::move(axes)),
      canvas_(axes_.width, axes_.height, axes_.title),
      left_(kLeft),
      top_(kTop),
      plotWidth_(axes_.width - kLeft - kRight),
      plotHeight_(axes_.height - kTop - kBottom) {
  // toView divides by the span, so a range of zero or negative width has to be replaced before
  // anything is drawn.
  if (axes_.x.span() <= 0) axes_.x = roundRange(axes_.x);
  if (axes_.y.span() <= 0) axes_.y = roundRange(axes_.y);
  if (axes_.equalScale) {
    // The axis that needs more data units per view unit keeps its range and the other grows. On a
    // 630 by 308 plot, x {0, 63} needs 0.1 and y {0, 10} about 0.03, so y gets a span of 30.8
    // about 5: {-10.4, 20.4}.
    const double perUnit =
        std::max(axes_.x.span() / plotWidth_, axes_.y.span() / plotHeight_);
    axes_.x = widenAbout(axes_.x, perUnit * plotWidth_);
    axes_.y = widenAbout(axes_.y, perUnit * plotHeight_);
  }
  drawFrame();
}

Point Chart::toView(Point d) const {
  // View y grows downwards, so y is measured from the range's upper end: axes_.y.hi lands on the
  // plot's top edge.
  return {left_ + (d.x - axes_.x.lo) / axes_.x.span() * plotWidth_,
          top_ + (axes_.y.hi - d.y) / axes_.y.span() * plotHeight_};
}

void Chart::drawFrame() {
  canvas_.text({left_, 24}, axes_.title, {15, Anchor::kStart, "#111", true});
  canvas_.rect({left_, top_}, plotWidth_, plotHeight_, "#fff", {"none", 0});
  const double bottom = top_ + plotHeight_, right = left_ + plotWidth_;
  const Ticks xt = roundTicks(axes_.x, axes_.equalScale ? 8 : 7);
  for (int i = 0; i < xt.count; ++i) {
    const double x = toView({xt.at(i), 0}).x;
    canvas_.line({x, top_}, {x, bottom}, {kGridColor, 1});
    canvas_.line({x, bottom}, {x, bottom + 5}, {kAxisColor, 1});
    canvas_.text({x, bottom + 19}, minusSign(tickLabel(xt.at(i), xt.decimals)),
                 {12, Anchor::kMiddle});
  }
  const Ticks yt = roundTicks(axes_.y, 6);
  for (int i = 0; i < yt.count; ++i) {
    const double y = toView({0, yt.at(i)}).y;
    canvas_.line({left_, y}, {right, y}, {kGridColor, 1});
    canvas_.line({left_ - 5, y}, {left_, y}, {kAxisColor, 1});
    canvas_.text({left_ - 8, y + 4},
                 minusSign(tickLabel(yt.at(i), yt.decimals)),
                 {12, Anchor::kEnd});
  }
  // The outline is drawn after the grid, which would otherwise paint over it.
  canvas_.rect({left_, top_}, plotWidth_, plotHeight_, "none", {kAxisColor, 1});
  canvas_.text({left_ + plotWidth_ / 2, axes_.height - 12}, axes_.xLabel,
               {13, Anchor::kMiddle});
  canvas_.text({18, top_ + plotHeight_ / 2}, axes_.yLabel,
               {13, Anchor::kMiddle, "#222", false, -90});
  // Opened last, so that the frame's own text stays unclipped. From here until finish() closes the
  // group, whatever goes to the canvas is cut at the plot's edge.
  canvas_.beginClip(axes_.id + "-plot", {left_, top_}, plotWidth_, plotHeight_);
  clipOpen_ = true;
}

void Chart::curve(const Series& series) {
  std::vector<Point> run;
  run.reserve(series.points.size());
  // Far outside points are pulled in so that the view box numbers stay
  // small; the clip path hides them.
  const double yMin = top_ - plotHeight_, yMax = top_ + 2 * plotHeight_;
  const double xMin = left_ - plotWidth_, xMax = left_ + 2 * plotWidth_;
  for (const Point& d : series.points) {
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) {
      // Ends the current piece of the curve. Several such points in a row do no harm, because
      // polyline skips an empty run.
      canvas_.polyline(run, series.stroke);
      run.clear();
      continue;
    }
    Point v = toView(d);
    v.x = std::clamp(v.x, xMin, xMax);
    v.y = std::clamp(v.y, yMin, yMax);
    // A run's first point has no predecessor, so it adds no segment; joining it to the run before
    // would fill the gap with a line that labels then avoid.
    if (run.empty()) {
      inked_.push_back(v);
    } else {
      ink(run.back(), v);
      segments_.push_back({run.back(), v});
    }
    run.push_back(v);
  }
  canvas_.polyline(run, series.stroke);
  if (!series.name.empty()) legendEntry(series.name, series.stroke);
}

void Chart::segment(Point a, Point b, const Stroke& stroke) {
  canvas_.line(toView(a), toView(b), stroke);
  // Recorded in view units so that clear() keeps labels off this line too.
  segments_.push_back({toView(a), toView(b)});
}

void Chart::mark(Point data, MarkerShape shape, std::string_view color,
                 std::string_view label, Point offset, Anchor anchor) {
  // A point that is not finite has no place in the view, so the marker is dropped together with
  // its label.
  if (!std::isfinite(data.x) || !std::isfinite(data.y)) return;
  const Point v = toView(data);
  overlays_.push_back({v, true, shape, std::string(color), "", {}, {}});
  inked_.push_back(v);
  if (!label.empty()) {
    // May flip anchor and offset, which are this call's own copies, before they are queued as the
    // label's preferred place.
    keepInside(v, label, 12, anchor, offset);
    overlays_.push_back({v,
                         false,
                         shape,
                         "",
                         std::string(label),
                         {12, anchor, "#111"},
                         offset});
  }
}

void Chart::legendEntry(std::string name, Stroke stroke) {
  legend_.push_back({std::move(name), stroke, false, MarkerShape::kCircle});
}

void Chart::legendMarker(std::string name, MarkerShape shape,
                         std::string_view color) {
  legend_.push_back({std::move(name), {color, 1}, true, shape});
}

void Chart::label(Point data, std::string_view text, const TextStyle& style,
                  Point offset) {
  const Point v = toView(data);
  TextStyle placed = style;
  // The width estimate runs along x, so it says nothing useful about rotated text, which keeps the
  // requested anchor.
  if (style.rotate == 0) keepInside(v, text, style.size, placed.anchor, offset);
  overlays_.push_back(
      {v, false, MarkerShape::kCircle, "", std::string(text), placed, offset});
}

// Curves are sampled every few view units so that a long straight segment
// counts where it runs.
void Chart::ink(Point from, Point to) {
  constexpr double kSpacing = 6;
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  // A stretch of 60 units gets 10 inner points at 1/11 to 10/11 of the way, and one shorter than 6
  // gets none. The start is left out because the caller has already inked it.
  const int steps = std::min(200, static_cast<int>(length / kSpacing));
  for (int i = 1; i <= steps; ++i) {
    const double f = static_cast<double>(i) / (steps + 1);
    inked_.push_back(
        {from.x + f * (to.x - from.x), from.y + f * (to.y - from.y)});
  }
  inked_.push_back(to);
}

// A label that would run out of the plot goes to the point's other side.
void Chart::keepInside(Point v, std::string_view text, double size,
                       Anchor& anchor, Point& offset) const {
  // Takes a character as 0.55 of the font size wide. Ten characters at size 12 make 66 units: from
  // x = 660 with offset 6 they would reach 732, past the default right edge at 702, so the text
  // ends at 654 instead.
  const double width = 0.55 * size * static_cast<double>(characters(text));
  if (anchor == Anchor::kStart && v.x + offset.x + width > left_ + plotWidth_) {
    anchor = Anchor::kEnd;
    offset.x = -offset.x;
  } else if (anchor == Anchor::kEnd && v.x + offset.x - width < left_) {
    anchor = Anchor::kStart;
    offset.x = -offset.x;
  }
}

Point Chart::legendCorner(LegendPlace place, double w, double h) const {
  const bool right =
      place == LegendPlace::kTopRight || place == LegendPlace::kBottomRight;
  const bool topSide =
      place == LegendPlace::kTopRight || place == LegendPlace::kTopLeft;
  return {right ? left_ + plotWidth_ - w - 8 : left_ + 8,
          topSide ? top_ + 8 : top_ + plotHeight_ - h - 8};
}

LegendPlace Chart::emptiestCorner(double w, double h) const {
  LegendPlace best = LegendPlace::kTopRight;
  // The largest std::size_t, so the first corner is taken at once. The strict comparison below
  // lets the earlier corner win a tie, which makes top right the default.
  std::size_t fewest = static_cast<std::size_t>(-1);
  for (LegendPlace place :
       {LegendPlace::kTopRight, LegendPlace::kTopLeft,
        LegendPlace::kBottomRight, LegendPlace::kBottomLeft}) {
    const auto [x, y] = legendCorner(place, w, h);
    std::size_t covered = 0;
    for (const Point& p : inked_) {
      // Adds 1 for a point inside the legend's box or within 4 units of it.
      covered +=
          p.x >= x - 4 && p.x <= x + w + 4 && p.y >= y - 4 && p.y <= y + h + 4;
    }
    if (covered < fewest) {
      fewest = covered;
      best = place;
    }
  }
  return best;
}

void Chart::drawLegend() {
  if (legend_.empty()) return;
  constexpr double kRow = 18, kPad = 8, kSwatch = 26;
  double longest = 0;
  for (const LegendItem& item : legend_) {
    longest = std::max(longest, textWidth(item.name, 12));
  }
  // Across: padding, swatch, padding, the longest name, padding. Down, three entries give 16 + 54
  // - 4 = 66 units.
  const double w = kPad * 3 + kSwatch + longest;
  const double h = kPad * 2 + kRow * static_cast<double>(legend_.size()) - 4;
  const auto [x, y] = legendCorner(emptiestCorner(w, h), w, h);
  canvas_.rect({x, y}, w, h, "#ffffffe6", {"#bbb", 1});
  // Has to happen before labels are placed, or they could land on the legend.
  taken_.push_back(Box{x, y, x + w, y + h});
  for (std::size_t i = 0; i < legend_.size(); ++i) {
    const LegendItem& item = legend_[i];
    const double rowY = y + kPad + kRow * static_cast<double>(i) + 6;
    if (item.marker) {
      canvas_.marker({x + kPad + kSwatch / 2, rowY}, item.shape,
                     item.stroke.color, 4.5);
    } else {
      canvas_.line({x + kPad, rowY}, {x + kPad + kSwatch, rowY}, item.stroke);
    }
    canvas_.text({x + 2 * kPad + kSwatch, rowY + 4}, item.name, {12});
  }
}

// A box is clear when it lies within the plot, overlaps nothing already placed and is crossed by
// no drawn segment.
bool Chart::clear(const Box& box) const {
  const Box plot{left_, top_, left_ + plotWidth_, top_ + plotHeight_};
  if (!box.inside(plot)) return false;
  for (const Box& t : taken_) {
    if (t.overlaps(box)) return false;
  }
  for (const auto& [a, b] : segments_) {
    if (crosses(box, a, b)) return false;
  }
  return true;
}

// The preferred place first, then rings of places around the point, each
// anchored away from it; the preferred place when none is clear, so that
// no label is ever left out.
void Chart::placeLabel(const Overlay& label) {
  constexpr double kMargin = 1.5;
  TextStyle style = label.style;
  Point at{label.at.x + label.offset.x, label.at.y + label.offset.y};
  Box box = textBox(at, label.text, style).grown(kMargin);
  if (!clear(box)) {
    bool found = false;
    // Rings of radius 8, 14 and so on up to 236, with 24 places 15 degrees apart on each. The
    // search stops at the first clear place, so smaller radii win.
    for (double r = 8; r <= 240 && !found; r += 6) {
      for (int k = 0; k < 24 && !found; ++k) {
        const double a = k * std::numbers::pi / 12;
        // The minus turns the angle upwards in view coordinates: k = 0 lies right of the point and
        // k = 6 straight above it.
        const double dx = r * std::cos(a), dy = -r * std::sin(a);
        TextStyle trial = style;
        if (trial.rotate == 0) {
          // Places within about 17 degrees of the vertical centre the text; among the 15 degree
          // steps these are 75, 90 and 105 and their mirror images below.
          trial.anchor = std::fabs(dx) < 0.3 * r
                             ? Anchor::kMiddle
                             : (dx > 0 ? Anchor::kStart : Anchor::kEnd);
        }
        // The baseline sits below the middle of the text.
        const Point trialAt{
            label.at.x + dx,
            label.at.y + dy + (trial.rotate == 0 ? 0.35 * trial.size : 0)};
        const Box trialBox = textBox(trialAt, label.text, trial).grown(kMargin);
        if (clear(trialBox)) {
          at = trialAt;
          style = trial;
          box = trialBox;
          found = true;
        }
      }
    }
  }
  // Recorded even when no clear place was found, so that later labels still keep off this one.
  taken_.push_back(box);
  // A white halo keeps labels readable over the grid.
  canvas_.text(at, label.text, style, true);
  canvas_.text(at, label.text, style);
}

std::string Chart::finish() {
  if (clipOpen_) canvas_.endClip();
  clipOpen_ = false;
  // Markers come first because their boxes must be in taken_ before a label looks for room. Labels
  // are then placed in the order they were added, so earlier ones get the first choice.
  for (const Overlay& o : overlays_) {
    if (!o.isMarker) continue;
    canvas_.marker(o.at, o.shape, o.color);
    taken_.push_back(
        Box{o.at.x - 6.5, o.at.y - 6.5, o.at.x + 6.5, o.at.y + 6.5});
  }
  drawLegend();
  for (const Overlay& o : overlays_) {
    if (!o.isMarker) placeLabel(o);
  }
  return canvas_.finish();
}

namespace {

Range rangeOf(const std::vector<Series>& curves, double Point::*axis) {
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (const Series& s : curves) {
    for (const Point& p : s.points) {
      // Skips a point if either coordinate is not finite, as curve() does, so a point that is
      // never drawn cannot stretch the other axis.
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      lo = std::min(lo, p.*axis);
      hi = std::max(hi, p.*axis);
    }
  }
  // The starting values are still in place, so there was no finite point.
  if (lo > hi) return {0, 1};
  return {lo, hi};
}

}  // namespace

Range dataRangeX(const std::vector<Series>& c) { return rangeOf(c, &Point::x); }
Range dataRangeY(const std::vector<Series>& c) { return rangeOf(c, &Point::y); }

}  // namespace ringfocus::view
