/*
 * Builds the parts of a design's page from pairs of functions: one returns figures, the other the
 * HTML that goes ahead of them. kSections pairs them and fixes their order, and either half of an
 * entry may be null. A lead is given what its draw returned, so draw has to run first;
 * machiningLead and sweepLead rely on this to report a table without rows. The functions only read
 * the DesignView.
 */
#include "view/design_sections.h"

#include <utility>

#include "svg/svg_canvas.h"
#include "view/figure_cross_section.h"
#include "view/figure_tables.h"
#include "view/page_writer.h"

namespace ringfocus::view {
namespace {

// Takes plain text, not markup: a tag passed in would be escaped and show up as text.
std::string note(const std::string& text) {
  return "<p class=\"note\">" + escapeXml(text) + "</p>\n";
}

// Where the numbers come from, the report's warning and why parts of the
// design are missing.
std::string notes(const DesignView& v, const std::vector<Figure>&) {
  const Design& d = *v.design;
  std::string html =
      "<p class=\"meta\">From line " + std::to_string(d.line) +
      " of the report. Lengths in " +
      (v.unit.empty()
           ? std::string("the unit they were typed in (the "
                         "report names none for this design)")
           : "the unit " + v.unit + " named by the design's angular patterns") +
      ".</p>\n";
  if (d.warning) {
    html += "<div class=\"warning\" role=\"alert\">" +
            escapeXml(d.warning->substr(d.warning->find_first_not_of(' '))) +
            "</div>\n";
  }
  if (!v.rebuilt.whyNot.empty()) html += note(v.rebuilt.whyNot);
  if (!v.noDrawing.empty()) html += note(v.noDrawing);
  // Asked only when there is a geometry. If an input was missing, axisOffsetFound is false merely
  // because nothing was solved, and this note would be wrong beside whyNot.
  if (v.rebuilt.geometry && !v.rebuilt.axisOffsetFound) {
    html +=
        "<p class=\"note\">No axis offset satisfies the path-length condition "
        "for these inputs; the dimensions come from the root finder's "
        "stand-in value.</p>\n";
  }
  return html;
}

std::string tables(const DesignView& v, const std::vector<Figure>&) {
  std::string html =
      "<div class=\"row\">\n<div>" + dimensionTable(v) + "</div>\n";
  // The path check is run only for a drawable design; otherwise the dimensions stand alone in the
  // row.
  if (v.rebuilt.drawable) html += "<div>" + checkTable(v) + "</div>\n";
  return html + "</div>\n";
}

std::vector<Figure> crossSection(const DesignView& v) {
  // When noDrawing holds a reason, notes has already put it on the page, so the missing figure is
  // explained there.
  if (!v.solved || !v.noDrawing.empty()) return {};
  return {crossSectionFigure(v.number, *v.solved)};
}

// Has the same condition as crossSection, so that the detail does not appear without the whole.
std::vector<Figure> crossDetail(const DesignView& v) {
  if (!v.solved || !v.noDrawing.empty()) return {};
  return {crossSectionDetail(v.number, *v.solved)};
}

std::vector<Figure> machining(const DesignView& v) {
  const Design& d = *v.design;
  // Absent and empty tables both give no figure; machiningLead tells them apart by looking at the
  // table itself.
  if (!d.machining || d.machining->rows.empty()) return {};
  return {machiningFigure(v.number, *d.machining, d.subDiameter, v.unit)};
}

std::string machiningLead(const DesignView& v,
                          const std::vector<Figure>& figures) {
  if (!v.design->machining) return "";
  // An absent table has returned above, so no figures here means a table without rows.
  return "<h3>Machining table</h3>\n" +
         std::string(figures.empty() ? "<p>The machining table has no "
                                       "rows.</p>\n"
                                     : "");
}

std::string mappedOnly(const DesignView& v, const std::vector<Figure>&) {
  const Design& d = *v.design;
  // A feed or a sweep has output of its own on the page, so the sentence is kept for designs with
  // neither.
  if (!d.apertureMapped || !d.feeds.empty() || d.sweep) return "";
  return "<p>The aperture was mapped; no feed was evaluated.</p>\n";
}

// An empty table keeps its place among the figures, named, without a
// drawing.
Figure noRows(int designNumber, int patternNumber, const PatternTable& table) {
  Figure f;
  f.name = figureName(designNumber, "pattern", patternNumber);
  f.title = std::string(table.kind == PatternTable::Kind::kUSpace
                            ? "U-space pattern "
                            : "Angular pattern ") +
            std::to_string(patternNumber);
  f.caption = f.title + ": no rows (its heading is on line " +
              std::to_string(table.line) +
              " of the report; the range asked for gives none).";
  return f;
}

// Each feed's illumination and then its pattern tables; patterns are
// numbered through the design.
std::vector<Figure> feeds(const DesignView& v) {
  std::vector<Figure> out;
  // Runs on from feed to feed and counts empty tables too, so a pattern keeps its number whether
  // or not the ones before it have rows.
  int patternNumber = 0;
  for (const FeedView& f : v.feeds) {
    if (v.solved) {
      // May come back empty, in which case the feed goes straight on to its patterns.
      auto illumination =
          illuminationFigure(v.number, f.number, *f.feed, *v.solved);
      if (illumination) out.push_back(std::move(*illumination));
    }
    for (const PatternTable& table : f.feed->patterns) {
      ++patternNumber;
      // patternLobes is indexed by the number within the design, less one, so it needs a place for
      // empty tables as well. If the first feed has two patterns, the second feed's first is
      // number 3 and reads entry 2.
      out.push_back(table.rows.empty()
                        ? noRows(v.number, patternNumber, table)
                        : patternFigure(v.number, f.number, patternNumber,
                                        *f.feed, table,
                                        v.patternLobes[patternNumber - 1]));
    }
  }
  return out;
}

std::string feedsLead(const DesignView& v, const std::vector<Figure>&) {
  return v.feeds.empty() ? "" : "<h3>Feeds</h3>\n" + feedTable(v);
}

std::vector<Figure> sweep(const DesignView& v) {
  const Design& d = *v.design;
  if (!d.sweep || d.sweep->rows.empty()) return {};
  return {sweepFigure(v.number, *d.sweep)};
}

std::string sweepLead(const DesignView& v, const std::vector<Figure>& figures) {
  // Without a sweep even the heading is left out; with an empty one the heading stays and a
  // sentence takes the figure's place.
  if (!v.design->sweep) return "";
  return "<h3>Loss sweep</h3>\n" +
         std::string(figures.empty() ? "<p>Loss sweep: no rows.</p>\n" : "");
}

// The order here is the order on the page. Each entry is draw, then lead, although the lead's HTML
// comes first in the output.
constexpr DesignSection kSections[] = {
    {nullptr, notes},       {nullptr, tables},          {crossSection, nullptr},
    {crossDetail, nullptr}, {machining, machiningLead}, {nullptr, mappedOnly},
    {feeds, feedsLead},     {sweep, sweepLead},
};

}  // namespace

// The list has static storage, so the span stays valid for the whole run.
std::span<const DesignSection> designSections() { return kSections; }

}  // namespace ringfocus::view
